#pragma once
// The set-up file of velsink-run: the sink configuration a sink set is made
// from, one keyword a line:
//   formatter 0x6200        formatter (sink) code
//   encoder 0x2001          encoder type
//   streams 5               plane streams (the encoder's parameter)
//   filter 0x3001 5         a filter code and its value (repeatable, up to 16)
//   setA 8 0 1 1 0 0        plane set A: depth, extra depth, colour model,
//   setB 8 0 4 4 1 3          bytes a pixel, extra position, component order
//   kind 0                  page kind: 0 takes set B, any other set A
//   budget 0                page byte budget in megabytes (0: no limit)
//   resolution 600 600
//   fax 2                   fax paper index (the resource library's table;
//                             0 chooses by the page size)
// "#" starts a comment. Numbers are decimal or 0x hexadecimal.
#include <cstdint>
#include <string>
#include <vector>

struct SinkSetup {
  int32_t formatter = 0x6200;
  int32_t encoder = 0x2001;
  int32_t streams = 5;
  std::vector<std::pair<int32_t, int32_t>> filters;
  int32_t setA[6] = {8, 0, 1, 1, 0, 0};
  int32_t setB[6] = {8, 0, 4, 4, 1, 3};
  int32_t kind = 0;
  int32_t budget = 0;
  int32_t resolutionX = 600;
  int32_t resolutionY = 600;
  int32_t faxPaper = 0;

  bool Fax() const {
    for (const auto& f : filters)
      if (f.first == 0x3007) return true;
    return false;
  }
  // The JBIG device sink writes "R" records of JBIG data, the others the
  // production shape.
  bool Bilevel() const { return formatter == 0x6201; }

  const int32_t* Set() const { return kind != 0 ? setA : setB; }
};

// Empty when the text is a set-up, else what is wrong and on which line.
std::string ParseSinkSetup(const std::string& text, SinkSetup* setup);
