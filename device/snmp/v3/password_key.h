#pragma once
// The user's key of a pass phrase for the user-based security model: the
// digest of a megabyte of the pass phrase repeated, made in long pieces.
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
#include <net-snmp/library/keytools.h>
#include <net-snmp/library/snmpusm.h>

#include <cstddef>
#include <memory>

#include "v3/md5_pair.h"

// Net-SNMP's generate_Ku, with the same results, errors and log lines:
// pass phrases, protocols and key buffers it refuses go to it.
int PmcV3GenerateKu(const oid* hash, size_t hash_length, const u_char* pass, size_t pass_length, u_char* key,
                    size_t* key_length);

// The keys of two pass phrases under one hash, as PmcV3GenerateKu makes
// each: with MD5 both digests are made side by side in one pass, in about
// the time of one. False, with nothing written, for a hash or phrase that
// path does not take; the caller then makes the keys one by one.
bool PmcV3GenerateKuPair(const oid* hash, size_t hash_length, const u_char* pass_a, size_t a_length, u_char* key_a,
                         size_t* key_a_length, const u_char* pass_b, size_t b_length, u_char* key_b,
                         size_t* key_b_length);

// Two keys as PmcV3GenerateKuPair makes them, prepared now (all that can
// fail happens here) and made later, in one pass that cannot fail.
class PmcV3KeyPair {
 public:
  // Null for a hash or phrase PmcV3GenerateKuPair does not take.
  static std::unique_ptr<PmcV3KeyPair> Prepare(const oid* hash, size_t hash_length, const u_char* pass_a,
                                               size_t a_length, const u_char* pass_b, size_t b_length);
  PmcV3KeyPair(const u_char* pass_a, size_t a_length, const u_char* pass_b, size_t b_length);
  // The two keys, kPmcMd5Length bytes each.
  void Make(u_char* key_a, u_char* key_b) const noexcept;

 private:
  PmcMd5Repeats a_, b_;
};

// Whether PmcV3GenerateKu makes this key itself (with OpenSSL alone, so on
// any thread) rather than through the library.
bool PmcV3HashesItself(const oid* hash, size_t hash_length, size_t pass_length, size_t key_length);
