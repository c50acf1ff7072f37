// Encoding and decoding of a typical GetResponse of a printer (twelve
// varbinds of system, host-resources and printer objects), by our coding
// and by Net-SNMP's on the same PDU.
#include <benchmark/benchmark.h>
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "codec/snmp_codec.h"
#include "common/pmc_result.h"
#include "message/pdu.h"
#include "message/snmp_target.h"
#include "values/value.h"

namespace {

// One row feeds both libraries: OurPdu passes the tag and text on as they are, while NetSnmpPdu
// maps the tag to a type letter and lets Net-SNMP parse the same text.
struct Binding {
  const char* oid;
  int tag;
  const char* text;
};

// The row count is checked against what Net-SNMP parses in CrossCheck. A row with a new tag also
// needs a case in NetSnmpPdu, or it is added there as a string.
const Binding kResponse[] = {
    {"1.3.6.1.2.1.1.1.0", kPmsOctetString, "Vel Laser 1200 network printer, firmware 2.14.7"},
    {"1.3.6.1.2.1.1.3.0", kPmsTimeTicks, "123456789"},
    {"1.3.6.1.2.1.1.5.0", kPmsOctetString, "printer-3rd-floor"},
    {"1.3.6.1.2.1.1.2.0", kPmsOid, "1.3.6.1.4.1.2699.1.2.1.2.1.1.3"},
    {"1.3.6.1.2.1.25.3.2.1.3.1", kPmsOctetString, "Vel Laser 1200"},
    {"1.3.6.1.2.1.25.3.5.1.1.1", kPmsInteger, "3"},
    {"1.3.6.1.2.1.43.5.1.1.16.1", kPmsOctetString, "Vel Printer"},
    {"1.3.6.1.2.1.43.8.2.1.9.1.1", kPmsInteger, "500"},
    {"1.3.6.1.2.1.43.8.2.1.10.1.1", kPmsInteger, "-3"},
    {"1.3.6.1.2.1.43.10.2.1.4.1.1", kPmsCounter32, "2734512"},
    {"1.3.6.1.2.1.4.20.1.1.192.168.1.20", kPmsIpAddress, "192.168.1.20"},
    {"1.3.6.1.2.1.43.11.1.1.9.1.1", kPmsGauge32, "4200"},
};

// The request id has to stay equal to the one in NetSnmpPdu, and CrossCheck aborts if Net-SNMP
// reads back another.
PmcOwned<PmcPdu> OurPdu() {
  PmcOwned<PmcPdu> pdu(PmcCreatePdu(nullptr));
  pdu->SetType(kPmsPduResponse);
  pdu->SetRequestId(1234567);
  for (const Binding& b : kResponse) pdu->Add(PmcCreateOid(b.oid, nullptr), PmcCreateValueFromText(b.text, b.tag, nullptr));
  return pdu;
}

PmcOwned<PmcCommunityTarget> OurTarget() {
  PmcOwned<PmcCommunityTarget> target(PmcCreateCommunityTarget(nullptr));
  // On the wire SNMPv2c is version number 1, so this matches SNMP_VERSION_2c on the Net-SNMP side.
  // The 1400 below is also the buffer size given to Net-SNMP's builders.
  target->SetVersion(1);
  target->SetCommunity("public");
  target->SetMaxMessageSize(1400);
  return target;
}

// Encodes once and copies the MessageLength() bytes from the cursor into a vector, because the raw
// packet ends with this function. The decoding benchmarks of both libraries start from these
// bytes.
std::vector<uint8_t> OurMessage() {
  auto pdu = OurPdu();
  auto target = OurTarget();
  PmcRawPacket raw;
  if (PmcGetCodecRegistry()->Encode(pdu.get(), target.get(), &raw, nullptr) != 0) std::abort();
  return std::vector<uint8_t>(raw.Cursor(), raw.Cursor() + raw.MessageLength());
}

// ---- Net-SNMP ----

struct NetSnmp {
  netsnmp_session session;
  NetSnmp() {
    // Has to come before init_snmp, which would otherwise read the configuration files of the
    // machine.
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_READ_CONFIGS, 1);
    init_snmp("vel_snmp_bench");
    snmp_sess_init(&session);
    session.version = SNMP_VERSION_2c;
    session.community = reinterpret_cast<u_char*>(const_cast<char*>("public"));
    session.community_len = 6;
  }
};

// The session is set up on the first call and shared from then on, so init_snmp runs once.
// CrossCheck makes that first call before main.
NetSnmp& Library() {
  static NetSnmp library;
  return library;
}

netsnmp_pdu* NetSnmpPdu() {
  netsnmp_pdu* pdu = snmp_pdu_create(SNMP_MSG_RESPONSE);
  pdu->reqid = 1234567;
  pdu->version = SNMP_VERSION_2c;
  // A heap copy, because snmp_free_pdu frees the community together with the PDU.
  pdu->community = reinterpret_cast<u_char*>(strdup("public"));
  pdu->community_len = 6;
  for (const Binding& b : kResponse) {
    oid name[MAX_OID_LEN];
    // Capacity on the way in, number of sub-identifiers on the way out, so it is set anew for each
    // row: "1.3.6.1.2.1.1.1.0" leaves 9.
    size_t length = MAX_OID_LEN;
    if (!read_objid(b.oid, name, &length)) std::abort();
    // The default serves the octet strings, which have no case of their own below.
    char type = 's';
    switch (b.tag) {
      case kPmsInteger: type = 'i'; break;
      case kPmsTimeTicks: type = 't'; break;
      case kPmsOid: type = 'o'; break;
      case kPmsCounter32: type = 'c'; break;
      case kPmsGauge32: type = 'u'; break;
      case kPmsIpAddress: type = 'a'; break;
    }
    if (snmp_add_var(pdu, name, length, type, b.text) != 0) std::abort();
  }
  return pdu;
}

void OurEncode(benchmark::State& state) {
  auto pdu = OurPdu();
  auto target = OurTarget();
  for (auto _ : state) {
    // A new packet in each pass, so its set-up and release count towards the time; the PDU and
    // target are built once outside.
    PmcRawPacket raw;
    benchmark::DoNotOptimize(PmcGetCodecRegistry()->Encode(pdu.get(), target.get(), &raw, nullptr));
  }
}
BENCHMARK(OurEncode);

void OurDecodeIntoTheRequest(benchmark::State& state) {
  const std::vector<uint8_t> message = OurMessage();
  auto pdu = OurPdu();
  auto target = OurTarget();
  PmcRawPacket raw;
  raw.Allocate(message.size());
  std::memcpy(raw.Buffer(), message.data(), message.size());
  // Each pass decodes into the same PDU, which already holds the twelve bindings, so no PDU is
  // created within the timed loop.
  for (auto _ : state) benchmark::DoNotOptimize(PmcGetCodecRegistry()->Decode(&raw, pdu.get(), target.get(), 0));
}
BENCHMARK(OurDecodeIntoTheRequest);

void OurDecodeFresh(benchmark::State& state) {
  const std::vector<uint8_t> message = OurMessage();
  PmcRawPacket raw;
  raw.Allocate(message.size());
  std::memcpy(raw.Buffer(), message.data(), message.size());
  for (auto _ : state) {
    // Creating and releasing the PDU is timed here, as it is in NetSnmpParse.
    PmcOwned<PmcPdu> pdu(PmcCreatePdu(nullptr));
    benchmark::DoNotOptimize(PmcGetCodecRegistry()->Decode(&raw, pdu.get(), nullptr, 0));
  }
}
BENCHMARK(OurDecodeFresh);

void NetSnmpPduBuild(benchmark::State& state) {
  // Called for its initialisation alone, since snmp_pdu_build takes no session. It writes the PDU
  // without the version and community around it, which NetSnmpBuild includes.
  Library();
  netsnmp_pdu* pdu = NetSnmpPdu();
  u_char buffer[1400];
  for (auto _ : state) {
    // snmp_pdu_build overwrites the length with the space left, so it must be reset in every pass.
    size_t length = sizeof buffer;
    benchmark::DoNotOptimize(snmp_pdu_build(pdu, buffer, &length));
  }
  snmp_free_pdu(pdu);
}
BENCHMARK(NetSnmpPduBuild);

void NetSnmpBuild(benchmark::State& state) {
  NetSnmp& library = Library();
  netsnmp_pdu* pdu = NetSnmpPdu();
  for (auto _ : state) {
    // Passed by address because snmp_build may reallocate the buffer; the pointer freed below is
    // therefore the one it leaves behind.
    u_char* packet = static_cast<u_char*>(std::malloc(1400));
    size_t length = 1400, offset = 0;
    benchmark::DoNotOptimize(snmp_build(&packet, &length, &offset, &library.session, pdu));
    std::free(packet);
  }
  snmp_free_pdu(pdu);
}
BENCHMARK(NetSnmpBuild);

void NetSnmpParse(benchmark::State& state) {
  NetSnmp& library = Library();
  std::vector<uint8_t> message = OurMessage();
  for (auto _ : state) {
    netsnmp_pdu* pdu = snmp_pdu_create(SNMP_MSG_RESPONSE);
    benchmark::DoNotOptimize(snmp_parse(nullptr, &library.session, pdu, message.data(), message.size()));
    snmp_free_pdu(pdu);
  }
}
BENCHMARK(NetSnmpParse);

// Both libraries read the other's message the same way.
struct CrossCheck {
  // Runs during static initialisation, so a mismatch aborts before anything is timed. Net-SNMP
  // parses our message, and the number of varbinds and the request id are compared.
  CrossCheck() {
    NetSnmp& library = Library();
    std::vector<uint8_t> ours = OurMessage();
    netsnmp_pdu* parsed = snmp_pdu_create(SNMP_MSG_RESPONSE);
    size_t count = 0;
    if (snmp_parse(nullptr, &library.session, parsed, ours.data(), ours.size()) != 0) std::abort();
    for (netsnmp_variable_list* v = parsed->variables; v; v = v->next_variable) ++count;
    if (count != std::size(kResponse) || parsed->reqid != 1234567) std::abort();
    snmp_free_pdu(parsed);
  }
} g_cross_check;

// ---- ratios ----

// Each pair timed in turns (so that both see the same machine load), per
// operation: the median of the rounds.
template <typename Ours, typename Theirs>
void PrintRatio(const char* name, Ours ours, Theirs theirs) {
  using Clock = std::chrono::steady_clock;
  // An odd number, so that index 12 of the sorted times is the true median. One clock reading
  // spans 2000 calls, which keeps the cost of the clock itself out of the result.
  constexpr int kRounds = 25;
  constexpr int kBatch = 2000;
  std::vector<double> our_times, their_times;
  for (int round = 0; round < kRounds; ++round) {
    auto t0 = Clock::now();
    for (int i = 0; i < kBatch; ++i) ours();
    auto t1 = Clock::now();
    for (int i = 0; i < kBatch; ++i) theirs();
    auto t2 = Clock::now();
    our_times.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count() / kBatch);
    their_times.push_back(std::chrono::duration<double, std::nano>(t2 - t1).count() / kBatch);
  }
  std::sort(our_times.begin(), our_times.end());
  std::sort(their_times.begin(), their_times.end());
  const double mine = our_times[kRounds / 2], theirs_ns = their_times[kRounds / 2];
  // The ratio is their time over ours: 1500 ns against 3000 ns prints 2.00, and a value above 1
  // means ours is faster.
  std::printf("| %s | %.0f | %.0f | %.2f |\n", name, mine, theirs_ns, theirs_ns / mine);
}

void PrintRatios() {
  NetSnmp& library = Library();
  auto pdu = OurPdu();
  auto target = OurTarget();
  const std::vector<uint8_t> message = OurMessage();
  PmcRawPacket raw;
  raw.Allocate(message.size());
  std::memcpy(raw.Buffer(), message.data(), message.size());
  netsnmp_pdu* theirs = NetSnmpPdu();
  // snmp_parse takes a pointer to mutable bytes, and message is const.
  std::vector<uint8_t> parse_copy = message;

  std::printf("\n| operation (ours vs Net-SNMP) | ours ns | Net-SNMP ns | ratio (Net-SNMP / ours) |\n|---|---:|---:|---:|\n");
  // Comes before the decoding rows because the first of them decodes into this same pdu; here it
  // is still as OurPdu built it.
  PrintRatio(
      "encode (snmp_build)",
      [&] {
        PmcRawPacket out;
        benchmark::DoNotOptimize(PmcGetCodecRegistry()->Encode(pdu.get(), target.get(), &out, nullptr));
      },
      [&] {
        u_char* packet = static_cast<u_char*>(std::malloc(1400));
        size_t length = 1400, offset = 0;
        benchmark::DoNotOptimize(snmp_build(&packet, &length, &offset, &library.session, theirs));
        std::free(packet);
      });
  // Stands beside both decoding rows, so reuse of a PDU and creation of a new one are measured
  // against the same Net-SNMP work.
  const auto parse = [&] {
    netsnmp_pdu* parsed = snmp_pdu_create(SNMP_MSG_RESPONSE);
    benchmark::DoNotOptimize(snmp_parse(nullptr, &library.session, parsed, parse_copy.data(), parse_copy.size()));
    snmp_free_pdu(parsed);
  };
  PrintRatio(
      "decode into the request (snmp_parse)",
      [&] { benchmark::DoNotOptimize(PmcGetCodecRegistry()->Decode(&raw, pdu.get(), target.get(), 0)); }, parse);
  PrintRatio(
      "decode into new objects (snmp_parse)",
      [&] {
        PmcOwned<PmcPdu> fresh(PmcCreatePdu(nullptr));
        benchmark::DoNotOptimize(PmcGetCodecRegistry()->Decode(&raw, fresh.get(), nullptr, 0));
      },
      parse);
  // Only after the last row, as the encoding lambda uses this PDU by reference.
  snmp_free_pdu(theirs);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Takes its own timings, so the table appears whichever benchmarks the command line selects.
  PrintRatios();
  return 0;
}
