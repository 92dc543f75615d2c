// The program with --platform java: the robot's whole run from the splash through the main menu and a game
// is the same as without a platform, every call the core makes arrives in the Java class on the engine thread,
// and a platform that cannot start stops the run before it begins.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Broker.h"
#include "DumpReading.h"
#include "ProgramFixture.h"
#include "support/ParamName.h"

namespace {

using JavaPlatformProgram = desktoptest::ProgramFixture;

// The tests run the program as a child process and judge it from outside: by exit code, standard
// output, error text, the files in its data directory and the platform's log. The first group
// compares whole runs, refused starts and the identity used for the service. The last tests put a
// private broker between the program and a test peer, then kill, close or cut off the device. They
// wait until the broker's log shows the subscription was acknowledged before they disturb
// anything, since the outcome depends on the device being online.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(JavaPlatformProgram, PlaysTheSameGameAsWithoutAPlatformAndEveryCallArrivesOnTheEngineThread) {
  const std::vector<std::string> game = {"--self-play", "--seed", "3", "--difficulty", "1"};
  std::vector<std::string> plainArgs = game;
  // The plain run gets a data directory of its own, so saved files from one run cannot change the
  // other.
  plainArgs.insert(plainArgs.end(), {"--data-dir", folder_ + "/plain"});
  const desktoptest::ProgramResult plain = run(plainArgs);
  std::vector<std::string> withJava = game;
  const std::string log = folder_ + "/logs/platform.log";
  // No broker listens on port 1: the online part stays unconnected and the game is played offline.
  withJava.insert(withJava.end(), {"--platform", "java", "--platform-log", log, "--mqtt", "127.0.0.1:1"});
  const desktoptest::ProgramResult java = run(withJava);
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  ASSERT_EQ(java.exitCode, 0) << java.err;
  // Without this check two empty outputs would count as the same game.
  EXPECT_FALSE(java.out.empty());
  EXPECT_EQ(java.out, plain.out) << "the platform changed the game";

  const std::vector<std::string> lines = linesOf(desktoptest::readText(log));
  // The launch, the main menu's start and the end of the game each ask the platform.
  for (const char* expected : {"call javaLoadingStep(0) on engine thread", "call javaConsentNeed() on engine thread",
                               "call getOldSave(\"", "call canShowSmartInterstitial() on engine thread"}) {
    bool found = false;
    // rfind with position 0 can match just at the start of the line, so this is a prefix test. The
    // getOldSave entry stops after the opening quote because its argument is not checked.
    for (const std::string& line : lines) found = found || line.rfind(expected, 0) == 0;
    EXPECT_TRUE(found) << "no call starting " << expected;
  }
  for (const std::string& line : lines) {
    // Lines that do not start with "call " are skipped, since the log also holds natives and
    // online messages with other wording.
    if (line.rfind("call ", 0) != 0) continue;
    EXPECT_NE(line.find(" on engine thread"), std::string::npos) << "off the engine thread: " << line;
  }
}

// The test folder has no VM library in it, so a start that trusted JAVA_HOME blindly would fail;
// exit code 0 shows another library was used.
TEST_F(JavaPlatformProgram, AJavaHomeWithoutAVmFallsBackToTheVmTheBuildFound) {
  const desktoptest::ProgramResult result =
      run({"--headless", "--frames", "5", "--platform", "java"}, {"JAVA_HOME=" + folder_});
  EXPECT_EQ(result.exitCode, 0) << result.err;
}

TEST_F(JavaPlatformProgram, APlatformThatCannotStartStopsTheRunBeforeItBegins) {
  // The log's path is a folder, so the platform class refuses to start.
  const desktoptest::ProgramResult result =
      run({"--headless", "--frames", "5", "--platform", "java", "--platform-log", folder_});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("spades: --platform java: the platform class did not start"), std::string::npos)
      << result.err;
  EXPECT_FALSE(std::filesystem::exists(inData("profile.json"))) << "the run went on without its platform";
}

// The identity the platform's log names for a run.
std::string identityIn(const std::string& log) {
  // The identity is the text from the mark up to the next comma, so a line "online: service
  // identity alice_1, ..." gives alice_1. The first mark in the log counts; the callers rely on a
  // log that begins anew with each start. Without a mark the answer is empty.
  const std::string mark = "online: service identity ";
  const size_t at = log.find(mark);
  if (at == std::string::npos) return {};
  const size_t start = at + mark.size();
  return log.substr(start, log.find(',', start) - start);
}

bool isRandomId(const std::string& id) {
  // A random identity is a 'd' and 24 lowercase hex digits, 25 characters in all. The search
  // starts at index 1 to skip the 'd', and the size is tested first, so an empty text is not
  // indexed.
  return id.size() == 25 && id[0] == 'd' && id.find_first_not_of("0123456789abcdef", 1) == std::string::npos;
}

TEST_F(JavaPlatformProgram, TheRandomIdentityIsKeptInTheDataDirectoryAndCredentialsReplaceIt) {
  const std::string log = folder_ + "/platform.log";
  const std::vector<std::string> args = {"--headless",  "--frames",       "3", "--platform", "java", "--mqtt",
                                         "127.0.0.1:1", "--platform-log", log};
  // The same log and data directory are used for both starts, so the second must read back the
  // identity the first one stored.
  ASSERT_EQ(run(args).exitCode, 0);
  const std::string first = identityIn(desktoptest::readText(log));
  EXPECT_TRUE(isRandomId(first)) << first;
  // The file holds the identity and a newline, which a reader has to strip.
  EXPECT_EQ(desktoptest::readText(inData("online-id")), first + "\n");
  ASSERT_EQ(run(args).exitCode, 0);
  EXPECT_EQ(identityIn(desktoptest::readText(log)), first) << "a second start made a new identity";

  std::vector<std::string> elsewhere = args;
  elsewhere.insert(elsewhere.end(), {"--data-dir", folder_ + "/other"});
  ASSERT_EQ(run(elsewhere).exitCode, 0);
  const std::string other = identityIn(desktoptest::readText(log));
  EXPECT_FALSE(other.empty());
  EXPECT_NE(other, first) << "two data directories share an identity";

  const std::string credentials = folder_ + "/credentials";
  const std::string password = "pw-9f3K-never-shown";
  // The credentials file has the user on its first line and the password on its second. The user
  // name then takes the place of the stored random identity.
  desktoptest::writeText(credentials, "alice_1\n" + password + "\n");
  std::vector<std::string> signedIn = args;
  signedIn.insert(signedIn.end(), {"--mqtt-credentials", credentials});
  const desktoptest::ProgramResult result = run(signedIn);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::string text = desktoptest::readText(log);
  EXPECT_EQ(identityIn(text), "alice_1");
  // The password is searched for in the platform's log, standard output and standard error, so a
  // new message that prints it in one of these fails here.
  for (const std::string* output : {&text, &result.out, &result.err}) {
    EXPECT_EQ(output->find(password), std::string::npos) << "the password was written out";
  }
}

TEST_F(JavaPlatformProgram, CredentialsWithoutAPasswordLineStopTheRun) {
  const std::string credentials = folder_ + "/credentials";
  // The file ends after the user line, and the run must stop with exit code 1 and not go on under
  // the random identity.
  desktoptest::writeText(credentials, "alice_1\n");
  const desktoptest::ProgramResult result =
      run({"--headless", "--frames", "3", "--platform", "java", "--mqtt-credentials", credentials});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("needs a user line and a password line"), std::string::npos) << result.err;
}

// A device lost without a DISCONNECT is announced by its will; one that closes in order leaves no will.
struct EndCase {
  const char* name;
  // SIGKILL cannot be caught, so the process gets no chance to send a DISCONNECT and the broker
  // publishes the will. SIGTERM leaves the program time to close in order.
  int signal;
  bool willSent;
};

const EndCase kEndCases[] = {{"Killed", SIGKILL, true}, {"Closed", SIGTERM, false}};

class JavaPlatformProgramEnds : public JavaPlatformProgram, public testing::WithParamInterface<EndCase> {};

TEST_P(JavaPlatformProgramEnds, TellTheServiceByTheWillOnlyWhenTheDeviceIsLost) {
  javatest::Broker broker;
  ASSERT_TRUE(broker.running());
  // The + matches one topic level, so the peer can subscribe before the device's identity is
  // known. It has to be subscribed before the device ends to receive the will as it is published.
  javatest::Peer service(broker.port(), "test-service", {"spades/up/+"});
  ASSERT_TRUE(service.ready());
  desktoptest::ProgramRun program({"--headless", "--platform", "java", "--mqtt",
                                   "127.0.0.1:" + std::to_string(broker.port()), "--data-dir", dataDir_},
                                  outputPrefix());
  ASSERT_TRUE(program.started());
  // The identity file appears some time after the process starts, so its content is polled for.
  ASSERT_TRUE(javatest::waitUntil([&] { return !desktoptest::readText(inData("online-id")).empty(); }));
  std::string id = desktoptest::readText(inData("online-id"));
  // This removes the newline that ends the file; left in, it would spoil both the log search and
  // the expected topic.
  id.pop_back();
  // Online means subscribed; a device closed while it is still connecting may leave its will, which outside a
  // match tells the service nothing.
  ASSERT_TRUE(javatest::waitUntil([&] { return broker.log().find("Sending SUBACK to " + id) != std::string::npos; }))
      << "the device never connected:\n"
      << broker.log();
  program.signal(GetParam().signal);
  const int exitCode = program.wait();
  // The exit code is checked just for SIGTERM, because a killed process does not choose one.
  if (GetParam().signal == SIGTERM) {
    EXPECT_EQ(exitCode, 0) << program.err();
  }
  // Waiting for a message returns as soon as it arrives, so 30 seconds is merely an upper limit.
  // Waiting for silence takes its full time, so that case is kept to 2 seconds.
  const std::vector<javatest::Message> got = service.take(1, GetParam().willSent ? 30 : 2);
  if (GetParam().willSent) {
    // A fatal check is needed because the lines below index the first message.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].topic, "spades/up/" + id);
    EXPECT_EQ(got[0].payload, "{\"op\":\"gone\"}");
    // The broker delivers at the lower of the publishing and subscribing levels. The peer
    // subscribes with 1, so receiving 1 means the will was not sent at level 0.
    EXPECT_EQ(got[0].qos, 1);
    EXPECT_FALSE(got[0].retain);
  } else {
    // The message part is evaluated only when the check fails, and then there is a first element
    // to read.
    EXPECT_TRUE(got.empty()) << got.front().payload;
  }
}

INSTANTIATE_TEST_SUITE_P(JavaPlatform, JavaPlatformProgramEnds, testing::ValuesIn(kEndCases), testsupport::ParamName());

TEST_F(JavaPlatformProgram, ADeviceWhoseBrokerRestartsComesBackSubscribedAndTheCoreHearsOfIt) {
  auto broker = std::make_unique<javatest::Broker>();
  ASSERT_TRUE(broker->running());
  // The port is kept because the running device goes on looking for its broker there.
  const int port = broker->port();
  const std::string log = folder_ + "/platform.log";
  desktoptest::ProgramRun program({"--headless", "--platform", "java", "--mqtt", "127.0.0.1:" + std::to_string(port),
                                   "--data-dir", dataDir_, "--platform-log", log},
                                  outputPrefix());
  ASSERT_TRUE(program.started());
  ASSERT_TRUE(javatest::waitUntil([&] { return !identityIn(desktoptest::readText(log)).empty(); }));
  const std::string id = identityIn(desktoptest::readText(log));
  const std::string subscribed = "Sending SUBACK to " + id;
  ASSERT_TRUE(javatest::waitUntil([&] { return broker->log().find(subscribed) != std::string::npos; }));
  // The old broker must be gone before the new one is built. A plain assignment would construct
  // the second first, while the first still held the port.
  broker.reset();
  broker = std::make_unique<javatest::Broker>(port);
  ASSERT_TRUE(broker->running());
  // The new broker writes its own log, so the acknowledgement found here belongs to the second
  // connection.
  EXPECT_TRUE(javatest::waitUntil([&] { return broker->log().find(subscribed) != std::string::npos; }, 30))
      << "the device did not subscribe again";
  // Connected, lost, connected: each raised on the client's thread and delivered on the engine thread.
  EXPECT_TRUE(javatest::waitUntil([&] {
    const std::string raised = "native cppNetworkConnected raised on thread ";
    const std::string delivered = ", delivered on engine thread";
    size_t count = 0;
    for (const std::string& line : linesOf(desktoptest::readText(log))) {
      // This is a suffix test; comparing the sizes first keeps the subtraction from wrapping below
      // zero on short lines. The thread name between prefix and suffix is left open.
      const bool onEngine = line.size() > delivered.size() &&
                            line.compare(line.size() - delivered.size(), delivered.size(), delivered) == 0;
      if (line.rfind(raised, 0) == 0 && onEngine) ++count;
    }
    return count >= 3;
  })) << desktoptest::readText(log);
  // The run has no frame limit, so the signal is what ends it, and a clean exit is expected even
  // after a reconnection.
  program.signal(SIGTERM);
  EXPECT_EQ(program.wait(), 0) << program.err();
}

}  // namespace
