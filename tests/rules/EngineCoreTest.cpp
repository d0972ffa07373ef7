/*
 * Tests the engine's base services against real files, processes and log lines: failed checks, XML
 * parsing, the key-value store, the file writer, asset paths and notifications. haLogCapture has
 * to stand before the call whose messages are wanted; for the store that means before
 * construction, because the constructor already reads the file and logs. The store tests fork
 * child processes that save, race or get killed, and the parent then reopens the file to judge
 * what is left. Those children end through _exit or a signal and never return into the test
 * runner.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/Assets.h"
#include "core/FileWriter.h"
#include "core/KeyValueStore.h"
#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "core/SaxParser.h"
#include "haLogCapture.h"

namespace {

namespace fs = std::filesystem;

// The process number keeps test programs running at the same time out of each other's folders.
// Since numbers are reused, a folder of the same name may be left from an earlier run, so it is
// emptied first. Removing the folder afterwards is up to the test.
fs::path FreshDir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("ha-core-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The stream is a temporary, so the file is closed and its text handed to the system before the
// function returns. An existing file is overwritten; the parent folder must exist, because a
// stream creates none and a failed open goes unnoticed here.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

TEST(FailedCheck, LogsMessageFileFunctionAndLineAndCarriesOn) {
    haLogCapture log;
    bool reachedAfter = false;
    // The condition is false on purpose. Execution must go on to the next line, which the flag
    // proves.
    ENG_CHECK(1 == 2, "expected one to be two");
    reachedAfter = true;
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("expected one to be two"), std::string::npos);
    EXPECT_NE(log.lines[0].find("EngineCoreTest.cpp"), std::string::npos);
    // TestBody is the method that the TEST macro wraps around this code, so it is the function
    // name a check logs from here.
    EXPECT_NE(log.lines[0].find("TestBody"), std::string::npos);
    EXPECT_NE(log.lines[0].find("line "), std::string::npos);
    EXPECT_TRUE(reachedAfter);
}

// Turns each parser callback into one line of text, so a test can compare the whole sequence,
// order included, with a plain list.
class RecordingDelegate : public eng::SaxDelegate {
public:
    std::vector<std::string> events;
    void startElement(void*, const char* name, const char** attributes) override {
        std::string event = std::string("start ") + name;
        // Attributes come as one array of names and values in turn, ended by a null name, hence
        // the step of two. For b="2" a="1" the array is b, 2, a, 1, null and the event ends in "
        // b=2 a=1".
        for (int i = 0; attributes && attributes[i]; i += 2) event += std::string(" ") + attributes[i] + "=" + attributes[i + 1];
        events.push_back(event);
    }
    void endElement(void*, const char* name) override { events.push_back(std::string("end ") + name); }
    void textHandler(void*, const char* text, int length) override {
        // The text is taken by its length, not up to a terminating zero. Chunks of nothing but
        // blanks, tabs and newlines are dropped, so indentation between elements leaves no event.
        std::string chunk(text, length);
        if (chunk.find_first_not_of(" \n\t") != std::string::npos) events.push_back("text " + chunk);
    }
};

TEST(SaxParser, ReportsElementsAttributesInOrderAndText) {
    fs::path dir = FreshDir("sax");
    // b stands before a so that a parser sorting attributes by name would fail. The self-closing
    // elements must still give both a start and an end.
    WriteFile(dir / "a.xml", "<root><item b=\"2\" a=\"1\"/>hi<empty/></root>");
    RecordingDelegate delegate;
    eng::SaxParser parser;
    parser.setDelegate(&delegate);
    ASSERT_TRUE(parser.parse((dir / "a.xml").string()));
    std::vector<std::string> expected = {"start root", "start item b=2 a=1", "end item", "text hi",
                                         "start empty", "end empty", "end root"};
    EXPECT_EQ(delegate.events, expected);
}

TEST(SaxParser, MissingOrBrokenFileFailsWithALineNamingIt) {
    fs::path dir = FreshDir("sax-bad");
    // The item element is never closed, so the closing root tag does not match and the parse must
    // fail midway.
    WriteFile(dir / "broken.xml", "<root><item></root>");
    RecordingDelegate delegate;
    eng::SaxParser parser;
    parser.setDelegate(&delegate);
    for (const std::string name : {"missing.xml", "broken.xml"}) {
        // A fresh capture for each file keeps the line about the first from counting for the
        // second. The parser itself is reused, so a failed parse must not spoil the next.
        haLogCapture log;
        std::string path = (dir / name).string();
        EXPECT_FALSE(parser.parse(path)) << name;
        bool named = false;
        for (const auto& line : log.lines) named = named || line.find(path) != std::string::npos;
        EXPECT_TRUE(named) << name;
    }
}

TEST(KeyValueStore, RoundTripsIntsAndBoolsAndGivesDefaults) {
    fs::path dir = FreshDir("kv");
    // The folder sub does not exist yet; the store has to create it by the time flush succeeds.
    std::string path = (dir / "sub" / "store.txt").string();
    {
        eng::KeyValueStore store(path);
        EXPECT_EQ(store.getInt("missing", 7), 7);
        EXPECT_TRUE(store.getBool("missing", true));
        store.setInt("humans_player", 3);
        store.setInt("negative", -12);
        store.setBool("music", false);
        ASSERT_TRUE(store.flush());
    }
    // A second store on the same path sees only what reached the disk. The defaults passed below
    // differ from the stored values, so a lost value cannot pass for a stored one.
    eng::KeyValueStore reread(path);
    EXPECT_EQ(reread.getInt("humans_player", 0), 3);
    EXPECT_EQ(reread.getInt("negative", 0), -12);
    EXPECT_FALSE(reread.getBool("music", true));
    // A value of the other kind reads as absent rather than as garbage, with a line.
    haLogCapture log;
    EXPECT_EQ(reread.getInt("music", 5), 5);
    EXPECT_TRUE(reread.getBool("humans_player", true));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"settings value music=false is not a number; the default is used",
                                                   "settings value humans_player=3 is not true or false; the default is used"}));
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(dir / "sub")) files.push_back(entry.path().filename().string());
    // A directory iterator gives entries in no particular order, so the names are sorted before
    // comparing.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"store.txt", "store.txt.lock"}))
        << "no temporary file is left behind, only the lock that writers share";
}

// One good line is enough for the file to be kept and read line by line; a file with none is
// treated differently, as a later test shows. In the fixture text the escape \x02 ends at the g of
// garbage because g is no hex digit; a word beginning with a to f would be swallowed into the
// escape.
TEST(KeyValueStore, DamagedLinesCostOnlyTheirOwnValues) {
    fs::path dir = FreshDir("kv-lines");
    fs::path path = dir / "store.txt";
    // CRLF line ends, trailing blanks, a value of no kind, a line without '=', a number too
    // big for an int, and a last line cut short by a crash.
    WriteFile(path,
              "humans_player=2\r\nsound=yes\r\nmusic=false  \r\n\x01\x02garbage\nlanguage=2\t\n"
              "game_mode=99999999999\nmission_opened_03=true\nmission_opened_0");
    haLogCapture log;
    eng::KeyValueStore store(path.string());
    EXPECT_EQ(store.getInt("humans_player", 0), 2);
    EXPECT_FALSE(store.getBool("music", true));
    EXPECT_EQ(store.getInt("language", 0), 2);
    EXPECT_TRUE(store.getBool("mission_opened_03", false));
    EXPECT_TRUE(store.getBool("sound", true)) << "an unreadable value keeps the default";
    // 99999999999 is above 2147483647, the largest 32-bit int, so the line counts as damaged and
    // the default 28 comes back instead of a cut-off number.
    EXPECT_EQ(store.getInt("game_mode", 28), 28);
    std::vector<std::string> expected;
    // Counting from 1, the bad lines are sound=yes (2), the garbage (4), the oversized game_mode
    // (6) and the cut-off mission_opened_0 (8). The comparison is exact, so the reads above must
    // not have logged anything more.
    for (int line : {2, 4, 6, 8})
        expected.push_back("settings file " + path.string() + " line " + std::to_string(line) +
                           " is unreadable; that value keeps its default");
    EXPECT_EQ(log.lines, expected);
    EXPECT_TRUE(fs::exists(path)) << "a file with good lines is not moved aside";
    // No value was set since loading, yet the flush must still replace the file, or the damaged
    // lines would be reported again by the next store.
    ASSERT_TRUE(store.flush());
    log.lines.clear();
    EXPECT_EQ(eng::KeyValueStore(path.string()).getInt("language", 0), 2);
    EXPECT_TRUE(log.lines.empty()) << "the next save writes only good lines";
}

// A writer killed mid-save leaves its temporary; the next start removes it at once. One of a
// writer still running stays, unless it is an hour old (its number has gone to another process).
TEST(KeyValueStore, TemporariesOfWritersThatEndedAreRemovedAtTheNextStart) {
    fs::path dir = FreshDir("kv-stale");
    // A real child gives a process number that did belong to a writer. Waiting for it matters:
    // until it is reaped, an ended child still occupies its number.
    const pid_t ended = ::fork();
    ASSERT_GE(ended, 0);
    if (ended == 0) ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    // This child sleeps until it is killed at the end, so its number belongs to a living process
    // while the store starts.
    const pid_t running = ::fork();
    ASSERT_GE(running, 0);
    if (running == 0) {
        ::pause();
        ::_exit(0);
    }
    // Mirrors the store's naming: file name, .tmp-, writer's process number, a counter. If the
    // store changes the pattern, this must follow.
    const auto temporary = [&dir](pid_t writer, int counter) {
        return dir / ("store.txt.tmp-" + std::to_string(writer) + "-" + std::to_string(counter));
    };
    const fs::path ofEnded = temporary(ended, 0);
    const fs::path ofRunning = temporary(running, 0);
    const fs::path old = temporary(running, 1);
    for (const fs::path& path : {ofEnded, ofRunning, old}) WriteFile(path, "humans_pl");
    // Two hours is past the one-hour limit. The writer of this file is still running, so age alone
    // can be the reason for its removal.
    fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::hours(2));
    // Constructing the store is enough to clean up; no flush is needed.
    eng::KeyValueStore store((dir / "store.txt").string());
    EXPECT_FALSE(fs::exists(ofEnded));
    EXPECT_TRUE(fs::exists(ofRunning)) << "its writer may still be using it";
    EXPECT_FALSE(fs::exists(old));
    ::kill(running, SIGKILL);
    ::waitpid(running, nullptr, 0);
}

// Two copies of the game on one data folder, both killed at random moments while saving:
// the file must always hold one whole state of one of them.
TEST(KeyValueStore, TwoWritersKilledMidSaveLeaveOneWholeState) {
    fs::path dir = FreshDir("kv-race");
    const std::string path = (dir / "store.txt").string();
    constexpr int kKeys = 22;
    // A state is all 22 keys holding the same tag. Two different tags in one file would mean that
    // parts of two saves were mixed.
    auto writeState = [](eng::KeyValueStore& store, int tag) {
        for (int key = 0; key < kKeys; ++key) store.setInt("key_" + std::to_string(key), tag);
        store.flush();
    };
    {
        // Puts a whole state on disk first, so a round in which both writers die before their
        // first save still finds one.
        eng::KeyValueStore first(path);
        writeState(first, 1);
    }
    // The fixed seed repeats the sequence of delays, not the exact moment of a kill, which still
    // depends on scheduling.
    std::mt19937 random(14);
    for (int round = 0; round < 300; ++round) {
        pid_t writers[2];
        for (int writer = 0; writer < 2; ++writer) {
            writers[writer] = ::fork();
            ASSERT_GE(writers[writer], 0);
            if (writers[writer] == 0) {
                eng::KeyValueStore store(path);
                // Runs until the kill. Tags start at 1000002 for the first writer and 2000002 for
                // the second, so the ranges stay apart and a tag tells whose save it was.
                for (int tag = 2;; ++tag) writeState(store, (writer + 1) * 1000000 + tag);
            }
        }
        ::usleep(random() % 4000);
        // Both are killed and reaped before the file is read, so nothing writes during the check
        // and no zombies pile up over 300 rounds.
        for (pid_t writer : writers) {
            ::kill(writer, SIGKILL);
            ::waitpid(writer, nullptr, 0);
        }
        haLogCapture log;
        eng::KeyValueStore reread(path);
        // A torn line would be logged on loading, so any log line fails the round. The message
        // with front() is only evaluated on failure, when the list is not empty.
        ASSERT_TRUE(log.lines.empty()) << "round " << round << ": " << log.lines.front();
        const int tag = reread.getInt("key_0", -1);
        for (int key = 1; key < kKeys; ++key)
            ASSERT_EQ(reread.getInt("key_" + std::to_string(key), -1), tag) << "round " << round << ", key " << key;
    }
    fs::remove_all(dir);
}

// A file that cannot be opened gives an empty string, so a missing file shows up as a mismatch in
// the comparisons below.
std::string ReadFile(const fs::path& path) {
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Threaded or not, what is asked lands in order: the last write of a file wins, a removal
// takes away what was written before it and not what comes after, and a write that cannot
// be made is told and logged. A flush waits for all of it.
TEST(FileWriter, WritesAndRemovesInTheOrderAskedAndTellsFailures) {
    for (const bool threaded : {false, true}) {
        SCOPED_TRACE(threaded ? "threaded" : "at once");
        const fs::path dir = FreshDir(threaded ? "writer-threaded" : "writer-at-once");
        WriteFile(dir / "blocked", "a file where a folder should be");
        haLogCapture log;
        eng::FileWriter writer;
        writer.setThreaded(threaded);
        // Atomic, so that tell may be called from another thread. The counters are declared after
        // the writer and so are destroyed before it; every write that passes tell must be finished
        // by a flush before the block ends.
        std::atomic<int> written{0};
        std::atomic<int> failed{0};
        const auto tell = [&](bool ok) { ++(ok ? written : failed); };
        for (int round = 0; round < 50; ++round) {
            writer.write((dir / "kept").string(), "round " + std::to_string(round), "test file", tell);
            writer.write((dir / "gone").string(), "soon removed", "test file", tell);
            writer.remove((dir / "gone").string());
        }
        writer.remove((dir / "back").string());
        writer.write((dir / "back").string(), "after its removal", "test file", tell);
        // The parent of this path is an ordinary file, so the write cannot succeed. It is the one
        // failure counted below.
        writer.write((dir / "blocked" / "file").string(), "nowhere to go", "test file", tell);
        writer.flush();
        EXPECT_EQ(ReadFile(dir / "kept"), "round 49");
        EXPECT_FALSE(fs::exists(dir / "gone"));
        EXPECT_EQ(ReadFile(dir / "back"), "after its removal");
        // 50 writes of kept, 50 of gone and one of back make 101. Removals take no callback and do
        // not count.
        EXPECT_EQ(written, 101);
        EXPECT_EQ(failed, 1);
        EXPECT_EQ(log.CountContaining("cannot write test file"), 1);
        // What is asked right before the writer goes is still done.
        writer.write((dir / "last").string(), "last words", "test file");
        // Leaving threaded mode must finish what is queued before it returns, since the file is
        // read on the next line without a flush. In the unthreaded round the write is already
        // done.
        writer.setThreaded(false);
        EXPECT_EQ(ReadFile(dir / "last"), "last words");
        fs::remove_all(dir);
    }
}

// Copies of the game flushing at the same moments: each flush reads, merges and replaces the file
// under the lock, so no copy's change is lost between another's read and its rename.
TEST(KeyValueStore, CopiesFlushingTogetherLoseNoneOfEachOthersChanges) {
    fs::path dir = FreshDir("kv-merge");
    const std::string path = (dir / "store.txt").string();
    constexpr int kCopies = 4;
    constexpr int kKeysEach = 40;
    pid_t copies[kCopies];
    for (int copy = 0; copy < kCopies; ++copy) {
        copies[copy] = ::fork();
        ASSERT_GE(copies[copy], 0);
        if (copies[copy] == 0) {
            eng::KeyValueStore store(path);
            for (int key = 0; key < kKeysEach; ++key) {
                // Each copy has keys of its own, 160 in all, and flushes after every one. A flush
                // that wrote only what its own copy knew would drop keys the others had saved
                // meanwhile.
                store.setInt("copy_" + std::to_string(copy) + "_" + std::to_string(key), key);
                if (!store.flush()) ::_exit(1);
            }
            ::_exit(0);
        }
    }
    for (pid_t copy : copies) {
        // The start value -1 does not decode as a clean exit, so a failed wait fails the test,
        // just like a copy that crashed or whose flush returned false.
        int status = -1;
        ::waitpid(copy, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    eng::KeyValueStore reread(path);
    for (int copy = 0; copy < kCopies; ++copy)
        for (int key = 0; key < kKeysEach; ++key)
            EXPECT_EQ(reread.getInt("copy_" + std::to_string(copy) + "_" + std::to_string(key), -1), key)
                << "copy " << copy << ", key " << key;
    fs::remove_all(dir);
}

TEST(KeyValueStore, FileWithoutAGoodLineGivesDefaultsLogsOnceAndIsKeptAside) {
    fs::path dir = FreshDir("kv-corrupt");
    fs::path path = dir / "store.txt";
    WriteFile(path, "sound=maybe\r\n\x01\x02garbage without equals\n");
    haLogCapture log;
    eng::KeyValueStore store(path.string());
    // Neither line is usable. Unlike a partly damaged file, which gets one message per bad line,
    // this one gets a single message for the whole file.
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(store.getBool("sound", true));
    // The constructor has already renamed the file to a store.txt.corrupt- name, so its content is
    // kept and the flush below starts a new store.txt.
    EXPECT_FALSE(fs::exists(path));
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind("store.txt.corrupt-", 0) == 0) ++kept;
    EXPECT_EQ(kept, 1);
    store.setBool("sound", false);
    ASSERT_TRUE(store.flush());
    EXPECT_FALSE(eng::KeyValueStore(path.string()).getBool("sound", true));
}

TEST(Assets, FlagRootWinsAndClimbingOutIsRefused) {
    eng::Assets::setRoot("/some/root");
    EXPECT_EQ(eng::Assets::fullPath("settings/beings.xml"), "/some/root/settings/beings.xml");
    haLogCapture log;
    // A path that climbs above the root gives an empty string and one log line, so callers have to
    // expect an empty result.
    EXPECT_EQ(eng::Assets::fullPath("../etc/passwd"), "");
    EXPECT_EQ(log.lines.size(), 1u);
    eng::Assets::setRoot("");
}

TEST(Assets, ADenseWindowOrAMissingPictureTakesItsTwinAtTwiceTheSize) {
    // A root with a picture that has a twin, one that has none and a twin shipped alone.
    const fs::path root = fs::temp_directory_path() / ("ha-assets-twins-" + std::to_string(getpid()));
    fs::create_directories(root / "being");
    // The content is no real image, so the choice has to be made from the file names present,
    // without decoding.
    for (const char* name : {"being/a.png", "being/a@2x.png", "being/b.jpg", "being/c@2x.png"})
        std::ofstream(root / name) << "x";
    eng::Assets::setRoot(root.string());
    struct Case {
        const char* picture;
        float pixelScale;
        const char* read;
        float density;
    };
    // For a.png the switch to the twin lies somewhere between scales 1.3 and 1.69; these cases do
    // not fix the exact point. b.jpg has no twin and stays at density 1 even at 2.25, c exists
    // only as a twin and is taken even at 1.0, and d, which has neither, comes back unchanged. The
    // last case has its only dot in the folder name, which must not be mistaken for an extension.
    for (const Case& c : {Case{"being/a.png", 1.0f, "being/a.png", 1}, Case{"being/a.png", 1.3f, "being/a.png", 1},
                          Case{"being/a.png", 1.69f, "being/a@2x.png", 2}, Case{"being/b.jpg", 2.25f, "being/b.jpg", 1},
                          Case{"being/c.png", 1.0f, "being/c@2x.png", 2}, Case{"being/c.png", 2.25f, "being/c@2x.png", 2},
                          Case{"being/d.png", 1.0f, "being/d.png", 1},
                          Case{"being.d/noextension", 2.25f, "being.d/noextension", 1}}) {
        SCOPED_TRACE(c.picture);
        const eng::Assets::PictureFile file = eng::Assets::choosePicture(c.picture, c.pixelScale);
        EXPECT_EQ(file.relative, c.read);
        EXPECT_EQ(file.density, c.density);
    }
    eng::Assets::setRoot("");
    fs::remove_all(root);
}

TEST(NotificationCenter, PostsToObserversOfThatNameUntilRemoved) {
    eng::NotificationCenter center;
    int foreground = 0, other = 0;
    // Only the address of owner matters: it is the key under which both observers are registered
    // and later removed together.
    int owner = 0;
    center.addObserver(&owner, "event_come_to_foreground", [&] { ++foreground; });
    center.addObserver(&owner, "other", [&] { ++other; });
    center.post("event_come_to_foreground");
    center.removeAllObservers(&owner);
    center.post("event_come_to_foreground");
    // One call from the post before the removal, none from the one after it. The observer of the
    // other name was never posted to and stays at 0.
    EXPECT_EQ(foreground, 1);
    EXPECT_EQ(other, 0);
}

}  // namespace
