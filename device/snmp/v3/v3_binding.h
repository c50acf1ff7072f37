#pragma once
// What one bound device keeps between its SNMPv3 requests: the library
// session opened for it, its library user (the keys localised to the
// device's engine ID, held out of the library's process-wide list between
// its requests so that no other binding of the same user name signs or
// checks with them; usm_user.h) and the keys derived from the pass phrases. Deriving
// a key hashes a megabyte and opening a session probes the engine ID, so
// doing both for every request made an option read many times slower than
// the same read under SNMPv1.
//
// The cache goes, wiped, when the binding is released (unbind), when a
// request carries other pass phrases or another user, and, keeping the
// derived keys, when the device answers under another engine ID; each drop
// is logged (module "snmp", level 4), never with a secret.
#include <memory>

#include "message/pdu.h"
#include "message/snmp_target.h"

class PmcV3Binding {
 public:
  PmcV3Binding();
  ~PmcV3Binding();
  PmcV3Binding(const PmcV3Binding&) = delete;
  PmcV3Binding& operator=(const PmcV3Binding&) = delete;

  // One exchange through the cached session, opened on first use; the
  // results are those of an exchange without a binding.
  int Send(IPmsPdu* pdu, IPmsSnmpTarget* target);

  // What the binding has done so far (for the tests and the benchmark).
  struct Counts {
    int key_derivations = 0;  // pass phrases hashed into keys
    int sessions_opened = 0;  // library sessions opened (each probes the engine ID)
    int drops = 0;            // cached sessions dropped
  };
  Counts counts() const;

  struct State;

 private:
  std::unique_ptr<State> state_;
};

// A new binding, or null when there is no memory.
std::shared_ptr<PmcV3Binding> PmcCreateV3Binding();
