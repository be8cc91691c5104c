// The file-name dialogue of rea, wri, bri and sav in whole sessions: names, the offer, the
// overwrite question, missing files and folders, the data directory, failing disks.
#include "files/file_dialogue.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>

#include "files/circuit_file.h"
#include "files/solution_file.h"
#include "tests/session_fixture.h"

namespace fs = std::filesystem;

namespace {

const std::string PROMPT = lit(R"( \e[1m\e[40m\e[33m)");
const std::string CANCELLED = "   Disk Operation cancelled";
const std::string ASK_WRITE = " Filename for Writing Circuit  to disk: ";
const std::string ASK_READ = " Filename for Reading Circuit  from disk: ";
const std::string READ_IN = lit(R"( \e[36m New Circuit  read in, displaces old one...)");

// A circuit file of one resistor, as the program writes it.
const std::string ONE_RESISTOR =
    "     1     9     5     3     3  1994" + std::string(48, ' ') + "\r\n" +
    "     1R1         1  0  1.0000000E+03  0.0000000E+00    1\r\n";

class DialogueTest : public SessionTest {
 protected:
  // Every record written and line read (shown as "<< text") after the typed command, up to the
  // next command prompt.
  Records exchange(const std::string& typed, int occurrence = 1) const {
    Records out;
    bool collecting = false;
    int seen = 0;
    for (const auto& e : log()) {
      if (!collecting) {
        if (e.input && e.text == typed && ++seen == occurrence) collecting = true;
        continue;
      }
      if (!e.input && e.text == PROMPT) break;
      out.push_back(e.input ? "<< " + e.text : e.text);
    }
    return out;
  }
  // The first records of an exchange: a circuit read in is checked next, which has its own say.
  Records opening(const std::string& typed, std::size_t n, int occurrence = 1) const {
    Records all = exchange(typed, occurrence);
    if (all.size() > n) all.resize(n);
    return all;
  }
  bool exists(const std::string& name) const { return fs::exists(fs::path(dir) / name); }
};

TEST_F(DialogueTest, NamesAreCheckedUpperCasedAndCut) {
  const std::string IMPROPER = "0 Improper character in name...cancelled";
  const struct {
    const char* answer;
    const char* file;  // created in the run folder, or nullptr
    const char* reply;  // a refusal, or the notice of a name cut
  } cases[] = {
      {"a_1", "A_1.CQI", nullptr},
      {"abcdefghij", "ABCDEFGH.CQI", " \x1b[35m File names have at most 8 characters: abcdefghij taken as ABCDEFGH.CQI"},
      {"Mixed9", "MIXED9.CQI", nullptr},
      {"Z", "Z.CQI", nullptr},
      {"1st", nullptr, "0 Improper character in name...cancelled"},
      {"my.cir", nullptr, "0 Improper character in name...cancelled"},
      {"a b", nullptr, "0 Improper character in name...cancelled"},
      {"_a", nullptr, "0 Improper character in name...cancelled"},
      {"filter1.cqi", nullptr, "0 Improper character in name...cancelled"},  // "filter1." kept
      {"c:name", nullptr, "0 Improper character in name...cancelled"},
      {"sub\\x", nullptr, "0 Improper character in name...cancelled"},
      {"../up", nullptr, "0 Improper character in name...cancelled"},
      {"", nullptr, "0 No filename entered...cancelled"},
      {"   ", nullptr, "0 No filename entered...cancelled"},
  };
  for (const auto& c : cases) {
    const auto before = std::distance(fs::directory_iterator(dir), fs::directory_iterator());
    run(std::string("wri\n") + c.answer + "\nexi\n");
    Records expected{"  ", "  ", ASK_WRITE, std::string("<< ") + c.answer};
    if (c.reply != nullptr) expected.push_back(c.reply);
    EXPECT_EQ(exchange("wri"), expected) << c.answer;
    const auto after = std::distance(fs::directory_iterator(dir), fs::directory_iterator());
    if (c.file != nullptr) {
      EXPECT_TRUE(exists(c.file)) << c.answer;
      EXPECT_EQ(after, before + 1) << c.answer;
    } else {
      EXPECT_EQ(after, before) << c.answer;
    }
  }
}

TEST_F(DialogueTest, NameOnTheCommandLineIsTakenWithoutAQuestion) {
  write_file("FILTER1.CQI", ONE_RESISTOR);
  run("rea filter1\nrea 1st\nexi\n");
  EXPECT_EQ(opening("rea filter1", 2), (Records{"  ", READ_IN}));
  EXPECT_EQ(exchange("rea 1st"), (Records{"  ", "0 Improper character in name...cancelled"}));
}

TEST_F(DialogueTest, CircuitNameIsOffered) {
  write_file("FILT.CQI", ONE_RESISTOR);
  write_file("OTHER.CQI", ONE_RESISTOR);
  // The offer keeps the name on an empty answer (and on anything but n); the file read gives the
  // circuit its name, offered at the next rea.
  run("nam filt\nrea\n\nrea\nn\nother\nrea\ny\nexi\n");
  const std::string OFFER_END = "\" presently exists, use it? [Y/n] ";
  const std::string OFFER = " Circuit  Filename \"";
  EXPECT_EQ(opening("rea", 7, 1), (Records{"  ", OFFER, "filt", OFFER_END, "<< ", "  ", READ_IN}));
  EXPECT_EQ(opening("rea", 10, 2),
            (Records{"  ", OFFER, "FILT", OFFER_END, "<< n", "  ", "  ", ASK_READ, "<< other", READ_IN}));
  EXPECT_EQ(opening("rea", 7, 3), (Records{"  ", OFFER, "OTHER", OFFER_END, "<< y", "  ", READ_IN}));
}

TEST_F(DialogueTest, ANameCutShortIsSaidWhenWritten) {
  fs::create_directories(fs::path(dir) / "data");
  run("dri data\nsav RIBUTTER5\nwri lowpass_filter\nnam lowpass_filter\nrea lowpass_filter\nexi\n");
  EXPECT_EQ(exchange("sav RIBUTTER5").at(1),
            lit(R"( \e[35m File names have at most 8 characters: RIBUTTER5 taken as data/RIBUTTER.CQA)"));
  EXPECT_EQ(exchange("wri lowpass_filter").at(1),
            lit(R"( \e[35m File names have at most 8 characters: lowpass_filter taken as data/LOWPASS_.CQI)"));
  EXPECT_EQ(exchange("nam lowpass_filter"),
            (Records{"  ", lit(R"( \e[35m Names have at most 8 characters: the circuit is named lowpass_)")}));
  EXPECT_TRUE(exists("data/RIBUTTER.CQA"));
  EXPECT_TRUE(exists("data/LOWPASS_.CQI"));
  // Reading by a longer name says nothing more.
  EXPECT_EQ(opening("rea lowpass_filter", 2), (Records{"  ", READ_IN}));
}

TEST_F(DialogueTest, AFolderLongerThan48CharactersIsRefusedAndTheFolderKept) {
  fs::create_directories(fs::path(dir) / "data");
  const std::string longer = "data/" + std::string(44, 'f');  // 49 characters
  run("dri data\ndri " + longer + "\nwri a\ndri\n" + longer + "\nwri b\nexi\n");
  const Records refused{"  ", lit(R"( \e[31m Folder longer than 48 characters, not taken)"), lit(" \\e[42m"),
                        " Total Path: ", "data/", lit(" \\e[40m")};
  EXPECT_EQ(exchange("dri " + longer), refused);
  Records asked = exchange("dri");
  ASSERT_GE(asked.size(), 5u);
  EXPECT_EQ(asked[3], "<< " + longer.substr(0, 48));  // the line as kept
  EXPECT_EQ(Records(asked.begin() + 4, asked.end()), Records(refused.begin() + 1, refused.end()));
  EXPECT_TRUE(exists("data/A.CQI"));
  EXPECT_TRUE(exists("data/B.CQI"));
}

const std::string NOT_CURRENT =
    lit(R"( \e[35m The solution saved is not current: not solved since the circuit or sweep was set)");

TEST_F(DialogueTest, OfferMadeForCircuitsOnly) {
  run("nam filt\nsav\nsol\nbri\nsol\nwri\n\nexi\n");
  // Nothing was solved: the save says so after the dialogue.
  EXPECT_EQ(exchange("sav"), (Records{"  ", "  ", " Filename for Writing Solution to disk: ", "<< sol", NOT_CURRENT}));
  EXPECT_EQ(exchange("bri").at(2), " Filename for Reading Solution from disk: ");
  EXPECT_EQ(exchange("wri"), (Records{"  ", " Circuit  Filename \"", "filt",
                                      "\" presently exists, use it? [Y/n] ", "<< ", "  "}));
  EXPECT_TRUE(exists("SOL.CQA"));
  EXPECT_TRUE(exists("FILT.CQI"));
}

TEST_F(DialogueTest, OverwriteOnlyAfterYes) {
  const std::string OLD = "old content\r\n";
  const std::string QUESTION = "X\" already exists; Over-Write? [y/N]";
  for (const char* answer : {"", "n", "N", "x", "yes", "Y"}) {
    write_file("X.CQI", OLD);
    run(std::string("wri x\n") + answer + "\nexi\n");
    Records expected{"  ", " Circuit  Filename \"", QUESTION, std::string("<< ") + answer};
    const bool yes = answer[0] == 'y' || answer[0] == 'Y';
    if (!yes) {
      expected.push_back(" ");
      expected.push_back(CANCELLED);
    }
    EXPECT_EQ(exchange("wri x"), expected) << '"' << answer << '"';
    // The empty circuit in memory is a header line alone.
    EXPECT_EQ(file("X.CQI"), yes ? "     0     0     0     0     0     0" + std::string(48, ' ') + "\r\n" : OLD)
        << '"' << answer << '"';
  }
}

TEST_F(DialogueTest, ReplacementKeepsThePermissionBits) {
  write_file("P.CQA", "old\r\n");
  chmod("P.CQA", 0604);
  run("sav p\ny\nexi\n");
  struct stat st {};
  ASSERT_EQ(stat("P.CQA", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0604u);
  EXPECT_NE(file("P.CQA"), "old\r\n");
}

TEST_F(DialogueTest, MissingFileOrDirectory) {
  write_file("PLAIN", "a file, not a folder");
  run("rea none\nbri none\ndri nowhere\nrea x\nwri x\ndri PLAIN\nsav x\nexi\n");
  const auto missing = [](const std::string& kind, const std::string& name) {
    return Records{"  ", " " + kind + " Filename \"" + name + "\" or directory does not exist", " ", CANCELLED};
  };
  EXPECT_EQ(exchange("rea none"), missing("Circuit ", "NONE"));
  EXPECT_EQ(exchange("bri none"), missing("Solution", "NONE"));
  EXPECT_EQ(exchange("rea x"), missing("Circuit ", "X"));
  EXPECT_EQ(exchange("wri x"), missing("Circuit ", "X"));
  // A file where a folder of the path belongs: the folder does not exist either.
  EXPECT_EQ(exchange("sav x"), missing("Solution", "X"));
}

// A symbolic link stays one: the file it leads to is written. A link into a missing folder is
// reported in words, as any missing folder is.
TEST_F(DialogueTest, SymbolicLinksStayLinks) {
  fs::create_directory(fs::path(dir) / "kept");
  fs::create_symlink("nowhere/X.CQI", fs::path(dir) / "LOST.CQI");
  fs::create_symlink("kept/NEW.CQI", fs::path(dir) / "NEW.CQI");
  write_file("kept/OLD.CQI", "old\r\n");
  fs::create_symlink(fs::path(dir) / "kept" / "OLD.CQI", fs::path(dir) / "OLD.CQI");
  run("wri lost\nwri new\nwri old\ny\nexi\n");
  EXPECT_EQ(
      exchange("wri lost"),
      (Records{"  ", " Circuit  Filename \"LOST\" or directory does not exist", " ", CANCELLED}));
  EXPECT_EQ(exchange("wri new"), Records{"  "});
  const std::string empty_circuit =
      "     0     0     0     0     0     0" + std::string(48, ' ') + "\r\n";
  for (const char* name : {"NEW.CQI", "OLD.CQI"}) {
    EXPECT_TRUE(fs::is_symlink(fs::path(dir) / name)) << name;
    EXPECT_EQ(file(std::string("kept/") + name), empty_circuit) << name;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(dir) / "kept"), fs::directory_iterator()),
            2);
}

TEST_F(DialogueTest, FilesGoToTheDataDirectory) {
  fs::create_directories(fs::path(dir) / "data" / "sub");
  // 48 characters: a folder name that fills the whole field, with no room for its separator.
  const std::string full = "data/" + std::string(43, 'f');
  ASSERT_EQ(full.size(), 48u);
  fs::create_directories(fs::path(dir) / full);
  run("dri data\nwri a\ndri data/\nwri b\ndri data\\sub\\\nwri c\ndri data\\sub\nsav d\ndri " + full +
      "\nwri e\ndri\n\nwri f\nexi\n");
  EXPECT_EQ(exchange("dri data"), (Records{"  ", lit(" \\e[42m"), " Total Path: ", "data/", lit(" \\e[40m")}));
  EXPECT_EQ(exchange("dri data/").at(3), "data/");
  EXPECT_EQ(exchange("dri data\\sub\\").at(3), "data\\sub\\");
  EXPECT_EQ(exchange("dri data\\sub").at(3), "data\\sub/");
  EXPECT_EQ(exchange("dri " + full).at(3), full + "/");
  EXPECT_EQ(exchange("dri").back(), lit(R"( \e[42m No Drive:\Directory entered, defaults to CIRQ path \e[40m)"));
  EXPECT_TRUE(exists("data/A.CQI"));
  EXPECT_TRUE(exists("data/B.CQI"));
  EXPECT_TRUE(exists("data/sub/C.CQI"));
  EXPECT_TRUE(exists("data/sub/D.CQA"));
  EXPECT_TRUE(exists(full + "/E.CQI"));
  EXPECT_TRUE(exists("F.CQI"));
}

// What a failing disk leaves: the message with the system's error number, the old file as it
// was, and the circuit's and solution's names unchanged.
class DiskFailureTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    s = fresh_session();
    s->circuit.circuit_name = "KEEP";
    s->files.solutionName = "KEPT";
    s->circuit.branch_count = 1;
    Branch& r = s->circuit.branch(1);
    r.type_code = 1;
    r.nomenclature = "R1";
    r.plus_node = 1;
    r.value1 = 1000.0f;
    r.dep_ref = 1;
  }
  // Runs wri or sav on the name, answering the overwrite question with "y".
  Records write(void (*handler)(const FileRecords&, Console&, Platform&), const char* name) {
    ScriptedConsole sc("y\n");
    s->command.secondWordPresent = true;
    s->command.argumentText = name;
    handler(*s, sc.con, platform);
    return sc.records();
  }
  static Records disk_error(int code) {
    return Records{" Disk operations ERROR...code =" + std::string(code < 10 ? "    " : "   ") + std::to_string(code),
                   " ", "   Disk Operation cancelled"};
  }
  std::unique_ptr<SessionRecord> s;
};

TEST_F(DiskFailureTest, ReplacingSomethingThatIsNoFile) {
  fs::create_directories(fs::path(dir) / "D.CQI" / "inside");
  const Records reply = write(write_circuit_file, "d");
  Records expected{" Circuit  Filename \"", "D\" already exists; Over-Write? [y/N]"};
  for (const auto& r : disk_error(EISDIR)) expected.push_back(r);
  EXPECT_EQ(reply, expected);
  EXPECT_TRUE(fs::is_directory(fs::path(dir) / "D.CQI" / "inside"));
  EXPECT_EQ(s->circuit.circuit_name, FixedText<8>("KEEP"));
  EXPECT_EQ(s->files.fileStatus, EISDIR);
  // Nothing half-written is left beside it.
  for (const auto& e : fs::directory_iterator(dir)) EXPECT_NE(e.path().filename().string().rfind(".cirq_", 0), 0u);
}

TEST_F(DiskFailureTest, FullDiskKeepsTheOldFile) {
  // A file-size limit stands in for a full disk: it stops root as well.
  const std::string old_solution = "old solution\r\n";
  write_file("OLD.CQA", old_solution);
  write_file("OLD.CQI", ONE_RESISTOR);
  s->circuit.branch_count = 40;
  for (int j = 2; j <= 40; ++j) s->circuit.branch(j) = s->circuit.branch(1);
  signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 200;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const Records circuit_reply = write(write_circuit_file, "old");
  s->sweep.sweepCount = 10;
  const Records solution_reply = write(save_solution_file, "old");
  const Records new_reply = write(write_circuit_file, "new");
  setrlimit(RLIMIT_FSIZE, &saved);

  EXPECT_EQ(Records(circuit_reply.begin() + 2, circuit_reply.end()), disk_error(EFBIG));
  EXPECT_EQ(Records(solution_reply.begin() + 2, solution_reply.end()), disk_error(EFBIG));
  EXPECT_EQ(new_reply, disk_error(EFBIG));
  EXPECT_EQ(file("OLD.CQI"), ONE_RESISTOR);
  EXPECT_EQ(file("OLD.CQA"), old_solution);
  EXPECT_FALSE(fs::exists(fs::path(dir) / "NEW.CQI"));
  EXPECT_EQ(s->circuit.circuit_name, FixedText<8>("KEEP"));
  EXPECT_EQ(s->files.solutionName, FixedText<8>("KEPT"));
  EXPECT_EQ(s->files.solutionTimeStamp.month, 0);  // no save took place
}

TEST_F(DiskFailureTest, FolderThatRefusesFiles) {
  // Even root may not create files in /sys; where it may, there is nothing to provoke.
  if (!fs::is_directory("/sys")) GTEST_SKIP() << "no /sys here";
  s->files.dataDirectory = "/sys";
  const Records reply = write(write_circuit_file, "x");
  if (reply.empty()) GTEST_SKIP() << "/sys accepts files here";
  EXPECT_EQ(reply.size(), 3u);
  EXPECT_EQ(reply.at(0).rfind(" Disk operations ERROR...code =", 0), 0u);
  EXPECT_EQ(reply.at(2), "   Disk Operation cancelled");
  EXPECT_EQ(s->circuit.circuit_name, FixedText<8>("KEEP"));
}

TEST_F(DiskFailureTest, ReadingAFolderIsReported) {
  fs::create_directories(fs::path(dir) / "F.CQI");
  ScriptedConsole sc;
  s->command.secondWordPresent = true;
  s->command.argumentText = "f";
  const CircuitRecord before = s->circuit;
  read_circuit_file(*s, sc.con, platform);
  EXPECT_EQ(sc.records(), disk_error(EISDIR));
  EXPECT_EQ(s->circuit.branch_count, before.branch_count);
  EXPECT_EQ(s->circuit.circuit_name, before.circuit_name);
}

}  // namespace
