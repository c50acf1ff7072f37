#pragma once
// Object names as plain dotted decimals ("1.3.6.1"), read into the
// library's arcs without its general parser, which goes through its MIB
// lookups for every name.
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <string>

// The arcs of text when it is plain dotted decimals (no leading zeros,
// arcs of 32 bits, at most *length of them): true with *length set, and
// the same arcs as the library's parser reads from "." + text. False, with
// nothing promised, for any other text (the library's parser decides).
bool PmcV3ReadDecimalArcs(const std::string& text, oid* arcs, size_t* length);
