#pragma once
// The local tables read from the MIB-II extension agent: GETNEXT walks of
// the table columns through its query entry.
#include <cstdint>
#include <vector>

#include "transport/local_tables.h"
#include "velwin/snmp_extension.h"

// 0, -3 (memory) or -10 (the query failed).
int PmcMibRouteTable(PFNSNMPEXTENSIONQUERY query, std::vector<PmcRouteRow>* rows);
int PmcMibInterfaceTable(PFNSNMPEXTENSIONQUERY query, std::vector<PmcInterfaceRow>* rows);
int PmcMibAddressTable(PFNSNMPEXTENSIONQUERY query, std::vector<PmcAddressRow>* rows);
int PmcMibNumberOfInterfaces(PFNSNMPEXTENSIONQUERY query, uint32_t* count);
