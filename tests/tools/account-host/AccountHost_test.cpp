/*
 * Tests the account host from its parts up to the finished program: option parsing, the accounts
 * file, the server inside the test process, and the executable as a child process. The server
 * tests send real HTTPS requests over loopback, with one set of credentials for the zod paths and
 * another for the login path. A rule that runs through the tests is that account numbers and
 * passwords stay out of errors and logs, so they search the text for the same values they
 * supplied.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "account-host/AccountHost.h"
#include "account-host/AccountHostCommandLine.h"
#include "account-host/Accounts.h"
#include "account-host/Digests.h"
#include "support/FileContents.h"
#include "support/HostProcess.h"
#include "host-common/TestCa.h"
#include "support/TempDir.h"

namespace vitrina::accounthost {
namespace {

TEST(AccountHostCommandLineTest, ReadsOptionsAndTakesSecretsOnlyFromFiles) {
  const AccountHostCommandLine line = AccountHostCommandLine::Parse(
      {"--tls-dir", "tls", "--accounts", "a.json", "--api-password-file", "pw", "--digest", "--port", "8443",
       "--fault", "/login/pirn=stall", "--quiet"});
  EXPECT_EQ(line.tlsDir, "tls");
  // The command line above names neither user, so these are the defaults; the HTTPS tests below
  // log in with the same names.
  EXPECT_EQ(line.apiUser, "pirnsmcm");
  EXPECT_EQ(line.loginUser, "fml_vonit");
  EXPECT_TRUE(line.digest);
  EXPECT_EQ(line.port, 8443);
  EXPECT_EQ(line.faults, std::vector<std::string>{"/login/pirn=stall"});
  // With --make-test-ca the three options that serving requires may be absent.
  EXPECT_EQ(AccountHostCommandLine::Parse({"--make-test-ca", "dir"}).makeTestCa, "dir");

  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // The first three rows each leave out one required option, and the message must name that one.
  // The --port row supplies all three, so only the negative port is left to refuse.
  const Case cases[] = {
      {{"--accounts", "a", "--api-password-file", "p"}, "--tls-dir is required"},
      {{"--tls-dir", "t", "--api-password-file", "p"}, "--accounts is required"},
      {{"--tls-dir", "t", "--accounts", "a"}, "--api-password-file is required"},
      {{"--tls-dir", "t", "--accounts", "a", "--api-password-file", "p", "--port", "-1"}, "--port needs"},
      {{"--api-password", "Zq2Jc0Rl2Jq9Cb4O"}, "give secrets in a file"},
      {{"--tls-dir"}, "--tls-dir needs a value"},
      {{"--colour"}, "unknown option --colour"},
  };
  for (const Case& c : cases) {
    try {
      AccountHostCommandLine::Parse(c.args);
      // Reached only when Parse did not throw. It records a failure without leaving the loop, so
      // the remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
      // Only the --api-password row contains this value: the refusal must not echo what was typed
      // after the option.
      EXPECT_EQ(std::string(error.what()).find("Zq2Jc0Rl2Jq9Cb4O"), std::string::npos);
    }
  }
}

TEST(AccountsTest, ReadsTheAccountsFileAndNamesABadEntryWithoutItsValues) {
  const Accounts accounts = Accounts::Parse(
      R"([{"msisdn": "+34600111222", "password": "pw1"},
          {"msisdn": "+34600333444", "password": "", "id": "a9", "credits": 5, "user_id": 77}])",
      "accounts.json");
  ASSERT_EQ(accounts.all().size(), 2u);
  // The first entry has no user_id and gets 1, while the second keeps its own 77.
  EXPECT_EQ(accounts.Find("+34600111222")->userId, 1);
  EXPECT_EQ(accounts.Find("+34600333444")->ZodRecord().at("credits"), 5);
  EXPECT_EQ(accounts.Find("+34600333444")->userId, 77);
  // Find compares the number as stored, so leaving out +34 matches nothing and gives null.
  EXPECT_EQ(accounts.Find("600111222"), nullptr);

  // In turn: an object where a list is expected, an entry without a password, and credits given as
  // text. An empty password is different from a missing one and was accepted above.
  for (const char* bad : {R"({"msisdn": "+34600111222"})", R"([{"msisdn": "+34600111222"}])",
                          R"([{"msisdn": "+34600111222", "password": "s3cr3tpw", "credits": "x"}])"}) {
    try {
      Accounts::Parse(bad, "accounts.json");
      ADD_FAILURE() << "accepted " << bad;
    } catch (const std::runtime_error& error) {
      // The message must carry the source name given as Parse's second argument, but neither the
      // number nor the password.
      EXPECT_NE(std::string(error.what()).find("accounts.json"), std::string::npos) << error.what();
      EXPECT_EQ(std::string(error.what()).find("600111222"), std::string::npos) << error.what();
      EXPECT_EQ(std::string(error.what()).find("s3cr3tpw"), std::string::npos) << error.what();
    }
  }
}

// Generated accounts are written to a new owner-only file that reads back as the same accounts,
// and never over an existing file.
TEST(AccountsTest, GeneratedAccountsAreSavedToANewPrivateFileThatLoadsBack) {
  const Accounts generated = Accounts::Generate(3);
  ASSERT_EQ(generated.all().size(), 3u);
  EXPECT_EQ(generated.all()[0].msisdn, "+34600000001");
  EXPECT_EQ(generated.all()[2].msisdn, "+34600000003");
  EXPECT_NE(generated.all()[0].password, generated.all()[1].password);
  EXPECT_EQ(generated.all()[0].password.size(), 12u);

  testing::TempDir dir;
  const std::filesystem::path file = dir / "accounts.json";
  generated.Save(file);
  // The mode must be exactly 0600; one extra permission bit fails the comparison.
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  const Accounts loaded = Accounts::Load(file);
  ASSERT_EQ(loaded.all().size(), 3u);
  for (const Account& account : generated.all()) {
    // ASSERT rather than EXPECT, because the next line dereferences the pointer.
    ASSERT_NE(loaded.Find(account.msisdn), nullptr) << account.msisdn;
    EXPECT_EQ(loaded.Find(account.msisdn)->password, account.password);
  }

  // The refused Save holds one account and the file holds three, so an overwrite would change the
  // bytes compared here.
  const std::string before = testing::ReadFile(file);
  EXPECT_THROW(Accounts::Generate(1).Save(file), std::runtime_error);
  EXPECT_EQ(testing::ReadFile(file), before);
  EXPECT_THROW(Accounts::Generate(0), std::invalid_argument);
  EXPECT_EQ(AccountHostCommandLine::Parse({"--tls-dir", "t", "--accounts", "a", "--api-password-file", "p",
                                           "--generate-accounts", "2"}).generateAccounts, 2);
  EXPECT_THROW(AccountHostCommandLine::Parse({"--generate-accounts", "0"}), std::invalid_argument);
}

// Both services answer through one frame: the fault of the path, the credentials check, the reply
// and one log line that names the request by its protocol's own title, never its query or form.
TEST(AccountHostTest, EveryRequestOfEitherServiceIsOneLogLineWithItsOutcome) {
  testing::TempDir dir;
  const hostcommon::TestCa ca;
  ca.WriteServer(dir / "server.pem", dir / "server.key", "IP:127.0.0.1");
  AccountHostSettings settings;
  settings.apiPassword = "Zq2Jc0Rl2Jq9Cb4O";
  settings.loginPassword = "Lp3Vw8Nx";
  settings.certificateFile = (dir / "server.pem").string();
  settings.keyFile = (dir / "server.key").string();
  AccountHost host(settings, Accounts::Parse(R"([{"msisdn": "+34600111222", "password": "Pa&ss#1"}])", "test"));
  // The fault is bound to a path and a service: only the POST below, with service_id=110, meets it
  // and gets 503.
  host.SetFault("/login/msisdn@110=status:503");
  host.Start();

  httplib::SSLClient https("127.0.0.1", host.port());
  // This client is not given the test CA, so verification would reject the certificate. The
  // program test below does verify it.
  https.enable_server_certificate_verification(false);
  https.set_basic_auth("pirnsmcm", "Zq2Jc0Rl2Jq9Cb4O");
  // %2B, %26 and %23 stand for +, & and #. Sent raw, the + could be read as a space, the & would
  // end the password early and the # would start a fragment.
  ASSERT_TRUE(https.Get("/public/zod/api/account/110?msisdn=%2B34600111222&password=Pa%26ss%231"));
  ASSERT_TRUE(https.Get("/public/zod/api/account-remind/110?msisdn=%2B34600111222"));
  https.set_basic_auth("pirnsmcm", "wrong");
  ASSERT_TRUE(https.Get("/public/zod/api/account-remind/110?msisdn=%2B34600111222"));
  https.set_basic_auth("fml_vonit", "Lp3Vw8Nx");
  const auto faulty = https.Post("/login/msisdn", "msisdn=%2B34600111222&service_id=110", "application/x-www-form-urlencoded");
  // The result is true once a response arrives, whatever its status, so the 503 is checked
  // separately.
  ASSERT_TRUE(faulty);
  EXPECT_EQ(faulty->status, 503);
  https.stop();

  // Four requests give four lines, in the order sent. Sizes are left open except for the 204,
  // whose body is empty.
  EXPECT_THAT(host.LogLines(),
              ::testing::ElementsAre(::testing::StartsWith("GET /public/zod/api/account/110 -> 200 ("),
                                     "GET /public/zod/api/account-remind/110 -> 204 (0 bytes)",
                                     ::testing::AllOf(::testing::StartsWith("GET /public/zod/api/account-remind/110 -> 401 ("),
                                                      ::testing::EndsWith(" (no valid credentials)")),
                                     ::testing::AllOf(::testing::StartsWith("POST /login/msisdn service_id=110 -> 503 ("),
                                                      ::testing::EndsWith(" [fault status:503]"))));
  // The count takes the path without its /110 and includes refused requests: one 204 and one 401
  // make 2.
  EXPECT_EQ(host.RequestCount("/public/zod/api/account-remind"), 2);
}

// The program itself: it makes its CA, serves with secrets read from files, and its log (on
// standard error, here a file) holds no secret.
TEST(AccountHostProgramTest, MakesATestCaAndServesTheZodApiOverHttps) {
  const std::string program = std::string(VITRINA_BINARY_DIR) + "/tools/account-host/vitrina-account-host";
  testing::TempDir dir;
  const std::string tls = (dir / "tls").string();
  ASSERT_EQ(std::system((program + " --make-test-ca " + tls).c_str()), 0);
  for (const char* name : {"ca.pem", "server.pem", "server.key"}) EXPECT_TRUE(std::filesystem::exists(dir / "tls" / name));
  EXPECT_EQ(std::filesystem::status(dir / "tls" / "server.key").permissions() &
                (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
  testing::WriteFile(dir / "accounts.json", R"([{"msisdn": "+34600111222", "password": "Pa&ss#1"}])");
  // The newline is not part of the password: the login below sends it without one and is accepted.
  testing::WriteFile(dir / "api-password", "Zq2Jc0Rl2Jq9Cb4O\n");
  const std::string log_file = (dir / "host.log").string();

  testing::HostProcess process(program,
                               {"--tls-dir", tls, "--accounts", (dir / "accounts.json").string(), "--api-password-file",
                                (dir / "api-password").string()},
                               log_file);
  const int port = process.port();
  // Port 0 means the announcement never came or read differently, so the line received is shown.
  ASSERT_NE(port, 0) << "first line: " << process.firstLine();

  // Connects by name, so with verification on the certificate must be valid for localhost as well
  // as signed by the CA.
  httplib::SSLClient https("localhost", port);
  https.set_ca_cert_path((dir / "tls" / "ca.pem").c_str());
  https.enable_server_certificate_verification(true);
  https.set_basic_auth("pirnsmcm", "Zq2Jc0Rl2Jq9Cb4O");
  const auto found = https.Get("/public/zod/api/account/110?msisdn=%2B34600111222&password=Pa%26ss%231");
  ASSERT_TRUE(found) << httplib::to_string(found.error());
  EXPECT_EQ(found->status, 200);
  EXPECT_NE(found->body.find("\"msisdn\":\"+34600111222\""), std::string::npos) << found->body;
  // The credentials are right but the accounts file lacks this number, so the answer is 404 rather
  // than 401.
  const auto remind = https.Get("/public/zod/api/account-remind/110?msisdn=%2B34600999999");
  ASSERT_TRUE(remind);
  EXPECT_EQ(remind->status, 404);
  EXPECT_EQ(remind->body, R"({"result_code": "error", "message": "User not found"})");
  https.set_basic_auth("pirnsmcm", "wrong");
  const auto refused = https.Get("/public/zod/api/account-remind/110?msisdn=%2B34600111222");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 401);
  EXPECT_EQ(refused->get_header_value("WWW-Authenticate"), "Basic realm=\"zod\"");
  https.stop();

  // A status of 0 shows the program handled SIGTERM and exited by itself; being killed by it would
  // give -1. Stop also waits for the end, so the log is read only after the last write.
  EXPECT_EQ(process.Stop(), 0);

  const std::string log = testing::ReadFile(log_file);
  EXPECT_NE(log.find("GET /public/zod/api/account/110 -> 200"), std::string::npos) << log;
  // The account password is searched for both raw and URL-encoded, since the request carried the
  // encoded form.
  for (const char* secret : {"600111222", "600999999", "Pa&ss#1", "Pa%26ss%231", "Zq2Jc0Rl2Jq9Cb4O"}) {
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
  }
}

}  // namespace
}  // namespace vitrina::accounthost
