/*
 * Checks how the HTTP client logs in with Basic and Digest credentials, against a local server
 * that verifies them itself. Basic credentials set up front go out with the first request, while
 * challenge credentials are held back until a 401 names the scheme. The server records the
 * Authorization header of each request, empty ones included, so the tests can check how many
 * requests were made and what each carried. Its handlers run on the server's threads, so the
 * record is guarded by a mutex, and the tests read it once the request has left Processing.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "NetTestFixture.h"

namespace vitrina::net {
namespace {

// MD5 yields 16 bytes and so 32 digits, the high half of each byte first: AF becomes "af". The
// digits are lowercase, as Digest hashes them as text.
std::string Md5Hex(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    out.push_back(hex[digest[i] >> 4]);
    out.push_back(hex[digest[i] & 0x0F]);
  }
  return out;
}

std::string Base64(const std::string& text) {
  // EVP_EncodeBlock writes 4 characters for every 3 bytes begun, plus a closing NUL. For 4 bytes
  // of text the buffer is 4 * 2 + 1 = 9, and the resize to the returned length of 8 drops the NUL.
  std::string out(4 * ((text.size() + 2) / 3) + 1, '\0');
  const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                     reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  out.resize(static_cast<std::size_t>(length));
  return out;
}

// The name="value" pairs of a Digest Authorization header.
std::map<std::string, std::string> DigestFields(const std::string& header) {
  std::map<std::string, std::string> fields;
  // Starts at the space after the scheme word; a header without a space gives an empty map.
  std::size_t i = header.find(' ');
  while (i != std::string::npos && i < header.size()) {
    const std::size_t name_start = header.find_first_not_of(" ,", i);
    if (name_start == std::string::npos) break;
    const std::size_t equals = header.find('=', name_start);
    if (equals == std::string::npos) break;
    const std::string name = header.substr(name_start, equals - name_start);
    std::string value;
    // A quoted value runs to its closing quote, so a comma inside it, as in uri="/a,b", does not
    // split it. An unquoted one, as in nc=00000001, ends at the next comma or at the end of the
    // header, which also ends the loop.
    if (header[equals + 1] == '"') {
      const std::size_t close = header.find('"', equals + 2);
      value = header.substr(equals + 2, close - equals - 2);
      i = close + 1;
    } else {
      const std::size_t end = header.find(',', equals + 1);
      value = header.substr(equals + 1, end == std::string::npos ? std::string::npos : end - equals - 1);
      i = end;
    }
    fields[name] = value;
  }
  return fields;
}

constexpr const char* kUser = "fml_vonit";
// The colon is also the separator in the strings that both schemes build from user and password,
// so this password shows that it is passed on as it is.
constexpr const char* kPassword = "p@ss:w0rd";
constexpr const char* kRealm = "vitrina";
constexpr const char* kNonce = "dcd98b7102dd2f0e8b11d0f600bfb0c093";

// A server that accepts `kUser`/`kPassword` in one scheme and challenges every other request
// with it; it records the Authorization header of each request.
class AuthTest : public NetTest {
 protected:
  void ServeAuth(const std::string& scheme) {
    // The handler is called after ServeAuth has returned, so it holds its own copy of scheme.
    Serve([this, scheme](httplib::Server& s) {
      const auto handler = [this, scheme](const httplib::Request& request, httplib::Response& response) {
        const std::string authorization = request.get_header_value("Authorization");
        {
          // The lock covers only the append; the credentials are checked outside it.
          std::lock_guard lock(mutex);
          seen.push_back(authorization);
        }
        if (Accepts(scheme, request.method, authorization)) {
          response.set_content("welcome", "text/plain");
          return;
        }
        response.status = 401;
        response.set_header("WWW-Authenticate", scheme == "Basic" ? std::string("Basic realm=\"") + kRealm + "\""
                                                                  : std::string("Digest realm=\"") + kRealm +
                                                                        "\", qop=\"auth\", nonce=\"" + kNonce +
                                                                        "\", algorithm=MD5");
      };
      s.Get("/account", handler);
      s.Post("/login", handler);
    });
  }

  // For Digest this recomputes the response from the known password and from the client's own uri,
  // nc, cnonce and qop. A field missing from the header reads as an empty string, so a missing
  // user name, realm, nonce or response fails the comparison.
  static bool Accepts(const std::string& scheme, const std::string& method, const std::string& authorization) {
    if (scheme == "Basic") return authorization == "Basic " + Base64(std::string(kUser) + ":" + kPassword);
    if (!authorization.starts_with("Digest ")) return false;
    auto fields = DigestFields(authorization);
    const std::string ha1 = Md5Hex(std::string(kUser) + ":" + kRealm + ":" + kPassword);
    // The method is part of the hash, so an answer computed for GET does not pass for a POST to
    // the same address.
    const std::string ha2 = Md5Hex(method + ":" + fields["uri"]);
    const std::string expected =
        Md5Hex(ha1 + ":" + kNonce + ":" + fields["nc"] + ":" + fields["cnonce"] + ":" + fields["qop"] + ":" + ha2);
    return fields["username"] == kUser && fields["realm"] == kRealm && fields["nonce"] == kNonce &&
           fields["response"] == expected;
  }

  std::vector<std::string> Seen() {
    // Returns a copy made under the lock, so the caller can look through it while the server goes
    // on recording.
    std::lock_guard lock(mutex);
    return seen;
  }

  std::mutex mutex;
  std::vector<std::string> seen;
};

// -1 stands for no response at all, so a status check fails with a readable value instead of
// dereferencing null.
int StatusOf(const HttpRequest& request) { return request.response() ? request.response()->statusCode() : -1; }

TEST_F(AuthTest, BasicCredentialsTravelWithTheFirstRequest) {
  ServeAuth("Basic");
  auto request = Client().Create(Url("/account?msisdn=%2B34600"), Method::Get, nullptr);
  request->SetBasicAuth(kUser, kPassword);
  request->Send();
  StepUntil([&] { return request->state() != RequestState::Processing; });
  EXPECT_EQ(StatusOf(*request), 200);
  // One request means that no challenge was needed.
  ASSERT_EQ(Seen().size(), 1u);
  EXPECT_TRUE(Seen()[0].starts_with("Basic "));
}

TEST_F(AuthTest, ChallengeCredentialsAnswerTheSchemeTheServerAsksFor) {
  for (const std::string scheme : {"Basic", "Digest"}) {
    SCOPED_TRACE(scheme);
    HttpClient& http = Client();  // first, so the previous client lets go of the previous server
    ServeAuth(scheme);
    // Both rounds share the fixture, so the headers recorded for Basic must go before those for
    // Digest are counted.
    seen.clear();
    auto request = http.Create(Url("/login"), Method::Post, nullptr);
    request->AddField("msisdn", "+34600");
    request->SetChallengeAuth(kUser, kPassword);
    request->Send();
    StepUntil([&] { return request->state() != RequestState::Processing; });
    EXPECT_EQ(request->state(), RequestState::Finished);
    EXPECT_EQ(StatusOf(*request), 200);
    EXPECT_EQ(request->response()->body(), "welcome");
    const std::vector<std::string> requests = Seen();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], "");  // nothing is sent before the challenge
    EXPECT_TRUE(requests[1].starts_with(scheme + " ")) << requests[1];
  }
}

TEST_F(AuthTest, WrongCredentialsFinishWithTheServersRefusal) {
  ServeAuth("Digest");
  auto request = Client().Create(Url("/account"), Method::Get, nullptr);
  request->SetChallengeAuth(kUser, "wrong");
  request->Send();
  StepUntil([&] { return request->state() != RequestState::Processing; });
  // A refused login is still a completed exchange: the request ends as Finished and the refusal
  // shows only in the status.
  EXPECT_EQ(request->state(), RequestState::Finished);
  EXPECT_EQ(StatusOf(*request), 401);
}

}  // namespace
}  // namespace vitrina::net
