// The distributor, between recording stand-ins of formatters and decoder.
#include <fcntl.h>
#include <unistd.h>

#include "EdgeSink/testing/es_fixture.h"

namespace {

using namespace es_testing;

// The tests run the distributor against a fake decoder and two fake formatters that write their
// calls into one shared log, so the order across all three can be compared as a list of strings.
// The fakes share a small line pool with the distributor, and a formatter returns each line to it.
// The fixture builds everything anew for a test and clears the log; Pass starts a pass with
// default sizes, and StoredPage with Head makes the files that a decoder pass opens.
std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}
// Results for the fakes to return from EndJob and PutLine; SetUp puts them back to 0, which means
// success.
int32_t g_failEndJob = 0, g_putResult = 0;

// A formatter that logs its calls under a name; its lines go back to the
// pool.
struct Recorder {
  // Has to stay the first member: the record is cast to and from ES_Formatter, whose ops are
  // called through that pointer.
  ES_FormatterOps ops;
  const char* name;
  ES_LinePool* pool;
};
Recorder* R(ES_Formatter* f) { return reinterpret_cast<Recorder*>(f); }
void Note(ES_Formatter* f, const std::string& what) { Log().push_back(std::string(R(f)->name) + "." + what); }

// The table is filled by position, so the functions must keep the order of the members of
// ES_FormatterOps.
ES_FormatterOps RecorderOps() {
  return {
      [](ES_Formatter* f, intptr_t a, intptr_t, intptr_t) { return Note(f, "StartJob " + std::to_string(a)), 0; },
      [](ES_Formatter* f, intptr_t, intptr_t, intptr_t) { return Note(f, "EndJob"), g_failEndJob; },
      [](ES_Formatter* f, int32_t set, intptr_t) { return Note(f, "Select " + std::to_string(set)), 0; },
      [](ES_Formatter* f, int32_t) { return Note(f, "Release"), 0; },
      [](ES_Formatter* f, void*, int32_t, int32_t w, int32_t h, const ES_PlaneFormat*, ES_FilePair, ES_FilePair,
         const ES_PageGeometry*) { return Note(f, "StartPage " + std::to_string(w) + "x" + std::to_string(h)), 0; },
      [](ES_Formatter* f) { return Note(f, "EndPage"), 0; },
      [](ES_Formatter*) -> ES_RunLine* { return nullptr; },
      [](ES_Formatter* f, ES_RunLine* line) {
        Note(f, "PutLine");
        // The line goes back even when g_putResult makes the call fail, so a refused line is not
        // lost to the pool.
        ES_LinePool_PutRunLine(R(f)->pool, line);
        return g_putResult;
      },
      [](ES_Formatter*) { return 0; },
  };
}

// A decoder that hands out pool lines and logs its page.
struct Decoder {
  // First member for the same reason as in Recorder: the distributor sees this record as an
  // ES_Stage.
  ES_StageOps ops;
  ES_LinePool* pool;
};
ES_StageOps DecoderOps() {
  return {
      [](ES_Stage*, int32_t set) { return Log().push_back("dec.Select " + std::to_string(set)), 0; },
      [](ES_Stage*) { return Log().push_back("dec.Release"), 0; },
      [](ES_Stage*, int32_t w, int32_t h, const ES_PlaneFormat* f) {
        Log().push_back("dec.StartPage " + std::to_string(w) + "x" + std::to_string(h) + " mode " +
                        std::to_string(f->colorMode));
        return 0;
      },
      [](ES_Stage*) { return Log().push_back("dec.EndPage"), 0; },
      [](ES_Stage* s) { return ES_LinePool_GetRunLine(reinterpret_cast<Decoder*>(s)->pool); },
      [](ES_Stage*) -> ES_BandBuffer* { return nullptr; },
      ES_Stage_RefusePutLine,
      ES_Stage_RefusePutBand,
      [](ES_Stage*) { return 0; },
  };
}

class Distributor : public EdgeSinkTest {
 protected:
  void SetUp() override {
    EdgeSinkTest::SetUp();
    Log().clear();
    g_failEndJob = g_putResult = 0;
    // Three lines, fewer than the 4 of a default page, so a pass gets through only if its lines
    // come back.
    pool_ = Pool(16, 4, 4, 3, 0);
    main_ = Recorder{RecorderOps(), "main", pool_};
    store_ = Recorder{RecorderOps(), "store", pool_};
    decoder_ = Decoder{DecoderOps(), pool_};
    input_ = ES_Buffer_Create(ES_BUFFER_FILE_READER, 64, 0, nullptr, heap_);
    // An unknown formatter type: rebinding leaves the stand-ins' tables.
    config_.formatterType = 0x6003;
    d_ = ES_Distributor_Create(&config_, Main(), &config_, Store(), input_, reinterpret_cast<ES_Stage*>(&decoder_),
                               pool_, heap_);
  }
  void TearDown() override {
    // Torn down in the reverse order of SetUp; the base class comes last because the objects were
    // made on its heap.
    ES_Distributor_Destroy(d_);
    input_->ops.Destroy(input_);
    ES_LinePool_Release(pool_);
    EdgeSinkTest::TearDown();
  }
  ES_Formatter* Main() { return reinterpret_cast<ES_Formatter*>(&main_); }
  ES_Formatter* Store() { return reinterpret_cast<ES_Formatter*>(&store_); }
  // An input of -1 stands for no stored page. Work area and geometry can be null because the fake
  // formatters do not look at them.
  int32_t Pass(int32_t mode, int64_t input, int32_t w = 16, int32_t h = 4) {
    const ES_PlaneFormat f{2, 4, 2, 1};
    return ES_Distributor_BeginPass(d_, mode, nullptr, 0, w, h, &f, ES_FilePair{input, -1}, ES_FilePair{-1, -1},
                                    nullptr);
  }
  // A stored page's file: its 32-byte head and a few bytes.
  int StoredPage(const std::string& head) {
    // The running number gives every stored page a file of its own within a test.
    const auto path = Scratch("stored_" + std::to_string(files_++));
    Save(path, head + "\x3A\x1F\xFF");
    return ::open(path.c_str(), O_RDONLY);
  }
  // Builds 4 + 6 * 4 + 4 = 32 bytes. The defaults are valid, so a case spoils just the part it is
  // about.
  static std::string Head(uint32_t w, uint32_t h, const char* magic = "\xC2\xC0\xCF\xBB",
                          const char* tail = "\x00\x00\x00\xFF") {
    std::string s(magic, 4);
    for (uint32_t v : {w, h, 2u, 4u, 2u, 1u}) {
      uint8_t b[4];
      ES_PutBE32(b, v);
      s.append(reinterpret_cast<char*>(b), 4);
    }
    // The length is given because the tail starts with zero bytes, which would otherwise end the
    // string at once.
    return s + std::string(tail, 4);
  }

  ES_LinePool* pool_ = nullptr;
  Recorder main_{}, store_{};
  Decoder decoder_{};
  ES_Buffer* input_ = nullptr;
  ES_SinkConfig config_{};
  ES_Distributor* d_ = nullptr;
  int files_ = 0;
};

TEST_F(Distributor, JobPagesAndPasses) {
  EXPECT_EQ(ES_Distributor_StartJob(d_, 5, 0, 0), 0);
  EXPECT_EQ(ES_Distributor_StartPage(d_, 1, 0), 0);
  ASSERT_EQ(Pass(0, -1), 0);
  for (int y = 0; y < 4; ++y) {
    ASSERT_NE(ES_Distributor_GetLine(d_), nullptr);
    ASSERT_EQ(ES_Distributor_PutLine(d_), 0);
  }
  EXPECT_EQ(ES_Distributor_EndPass(d_), 0);
  ASSERT_EQ(Pass(1, -1), 0);
  EXPECT_EQ(ES_Distributor_EndPass(d_), 0);
  EXPECT_EQ(ES_Distributor_EndPage(d_, 0), 0);
  EXPECT_EQ(ES_Distributor_EndJob(d_, 0, 0, 0), 0);
  // The main plane set is released at the page end, after the store pass, while the store's is
  // selected and released within its own pass.
  const std::vector<std::string> expected{
      "main.StartJob 5", "store.StartJob 0", "main.Select 1",   "main.StartPage 16x4", "main.PutLine",
      "main.PutLine",    "main.PutLine",     "main.PutLine",    "main.EndPage",        "store.Select 0",
      "store.StartPage 16x4", "store.EndPage", "store.Release", "main.Release",        "main.EndJob",
      "store.EndJob"};
  EXPECT_EQ(Log(), expected);
  // No line may be left with a formatter or the distributor once the job is over.
  EXPECT_EQ(pool_->freeLineCount, pool_->lineCount);
}

TEST_F(Distributor, StoredPagesAreCheckedAndRead) {
  ES_Distributor_StartJob(d_, 0, 0, 0);
  // The cases cover a wrong start, a wrong tail, a width of 17 against 16, a height of 400000
  // against 4, and a file too short to hold a header. In the last one the bytes StoredPage appends
  // supply the fourth byte, which does not match.
  struct Case {
    std::string head;
    int32_t result;
  } cases[] = {
      {Head(16, 4, "\xC2\xC0\xCF\xBA"), -1},
      {Head(16, 4, "\xC2\xC0\xCF\xBB", "\x00\x00\x00\xFE"), -2},
      {Head(17, 4), -3},
      {Head(16, 400000), -3},
      {"\xC2\xC0\xCF", -1},
  };
  for (const Case& c : cases) {
    Messages().clear();
    Log().clear();
    const int fd = StoredPage(c.head);
    EXPECT_EQ(Pass(0, fd), c.result);
    EXPECT_TRUE(Reported("ES_Distributor", 280));
    // A refused header must stop the pass before the decoder or a formatter hears of it.
    EXPECT_TRUE(Log().empty());
    ::close(fd);
  }
  Log().clear();
  const int fd = StoredPage(Head(16, 4));
  ASSERT_EQ(Pass(0, fd), 0);
  // The decoder is started before the formatter, so it is ready when the first line is asked for.
  EXPECT_EQ(Log(), (std::vector<std::string>{"dec.Select 0", "dec.StartPage 16x4 mode 2", "main.StartPage 16x4"}));
  ASSERT_NE(ES_Distributor_GetLine(d_), nullptr);
  ES_Distributor_PutLine(d_);
  Log().clear();
  EXPECT_EQ(ES_Distributor_EndPass(d_), 0);
  EXPECT_EQ(Log(), (std::vector<std::string>{"dec.EndPage", "dec.Release", "main.EndPage"}));
  // The next pass without a stored page takes its lines from the pool.
  ASSERT_EQ(Pass(0, -1), 0);
  EXPECT_EQ(d_->fromDecoder, 0);
  ::close(fd);
}

TEST_F(Distributor, Failures) {
  ES_Distributor_StartJob(d_, 0, 0, 0);
  const int32_t state = d_->state;
  EXPECT_EQ(Pass(2, -1), -1);
  EXPECT_TRUE(Reported("ES_Distributor", 264));
  // A refused mode must leave the distributor between passes, as it was after StartJob.
  EXPECT_EQ(d_->state, state);
  // A formatter's refusal of a line is reported and answered.
  ASSERT_EQ(Pass(0, -1), 0);
  g_putResult = 1;
  ES_Distributor_GetLine(d_);
  EXPECT_EQ(ES_Distributor_PutLine(d_), 1);
  EXPECT_TRUE(Reported("ES_Distributor", 429));
  // An empty pool.
  for (int i = 0; i < 3; ++i) ES_LinePool_GetRunLine(pool_);
  // The refused line went back to the pool, so it took three draws to empty it.
  EXPECT_EQ(ES_Distributor_GetLine(d_), nullptr);
  EXPECT_TRUE(Reported("ES_Distributor", 403));
  // A failing main EndJob: the store's is not called.
  Log().clear();
  g_failEndJob = 7;
  EXPECT_EQ(ES_Distributor_EndJob(d_, 0, 0, 0), 7);
  EXPECT_TRUE(Reported("ES_Distributor", 155));
  EXPECT_EQ(Log(), std::vector<std::string>{"main.EndJob"});
  // Without a main formatter a line has nowhere to go.
  ES_Distributor* bare = ES_Distributor_Create(&config_, nullptr, &config_, nullptr, nullptr, nullptr, pool_, heap_);
  // Earlier failures left messages behind; they have to go before the check that PutLine reports
  // nothing.
  Messages().clear();
  EXPECT_EQ(ES_Distributor_PutLine(bare), -1);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(ES_Distributor_EndJob(bare, 0, 0, 0), -1);
  ES_Distributor_Destroy(bare);
}

TEST(FormatMessage, LongMessagesAreCut) {
  // Static, because the observer is a plain function pointer and its lambda cannot capture a
  // local.
  static std::string seen;
  ES_SetMessageObserver([](const char* text) { seen = text; });
  const std::string longer(3000, 'x');
  ES_FormatMessage(nullptr, "%s", longer.c_str());
  // Removed again so that messages from later tests do not reach this observer.
  ES_SetMessageObserver(nullptr);
  // Of 3000 characters, the first 1023 arrive.
  EXPECT_EQ(seen, std::string(1023, 'x'));
}

}  // namespace
