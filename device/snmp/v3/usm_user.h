#pragma once
// The library's USM user of a session, kept apart from every other
// session's.
//
// Net-SNMP keeps one user per engine ID and user name in a process-wide
// list and signs, encrypts, checks and decrypts every message with the
// listed user's keys, never with the keys the session was opened with; a
// session whose user is listed already when the library learns its engine
// ID takes the listed keys and drops its own. So two sessions of one user
// to one device with different pass phrases or protocols would both use
// the keys of whichever came first. Hence: a session opens with no user of
// its name listed, so that the user the library makes for it (at the open
// when the engine ID is named, else after the engine-ID probe of its first
// exchange) holds its own keys; and a session kept between operations (a
// bound device's) takes that user out of the list after its exchange, holds
// it, and lists it again only for the span of each of its exchanges. The
// library lock (PmcSnmpLibraryUse) lets no other session in meanwhile.
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
#include <net-snmp/library/snmpusm.h>

// Removes, wipes and frees every listed user of this engine ID and name.
void PmcV3UnlistUsers(const u_char* engine, size_t engine_length, const char* name);
// The same for every engine ID.
void PmcV3UnlistUsers(const char* name);

// The user of a session kept between operations, out of the list between
// its exchanges; wiped and freed with its holder.
class PmcV3HeldUser {
 public:
  PmcV3HeldUser() = default;
  ~PmcV3HeldUser() { Reset(); }
  PmcV3HeldUser(const PmcV3HeldUser&) = delete;
  PmcV3HeldUser& operator=(const PmcV3HeldUser&) = delete;

  // Takes the session's listed user out of the list, if one is.
  void TakeFrom(const netsnmp_session* session);
  void Reset();
  bool Held() const { return user_ != nullptr; }

  // One exchange of the session: the held user is listed, alone under its
  // name, while the exchange lasts; without one, the user the library made
  // for the session meanwhile is taken when it ends.
  class Exchange {
   public:
    Exchange(PmcV3HeldUser& held, const netsnmp_session* session);
    ~Exchange();
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;

   private:
    PmcV3HeldUser& held_;
    const netsnmp_session* session_;
  };

 private:
  usmUser* user_ = nullptr;
};
