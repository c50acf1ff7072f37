#pragma once
// The user's key of a pass phrase for the user-based security model: the
// digest of a megabyte of the pass phrase repeated, made in long pieces.
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
#include <net-snmp/library/keytools.h>
#include <net-snmp/library/snmpusm.h>

#include <cstddef>

// Net-SNMP's generate_Ku, with the same results, errors and log lines:
// pass phrases, protocols and key buffers it refuses go to it.
int PmcV3GenerateKu(const oid* hash, size_t hash_length, const u_char* pass, size_t pass_length, u_char* key,
                    size_t* key_length);

// Whether PmcV3GenerateKu makes this key itself (with OpenSSL alone, so on
// any thread) rather than through the library.
bool PmcV3HashesItself(const oid* hash, size_t hash_length, size_t pass_length, size_t key_length);
