/*
 * Checks an Authorization header against one configured user, by Basic or by MD5 Digest with qop
 * "auth". In Digest mode a failed check issues a nonce and remembers it, and the client's next
 * request must be computed with a remembered nonce. The nonce set is the state that changes after
 * construction, so the mutex guards that alone.
 */
#include "account-host/ServiceAuth.h"

#include <map>

#include "account-host/Digests.h"

namespace vitrina::accounthost {

namespace {

// The parameters of 'Digest k="v", k=v, ...'.
std::map<std::string, std::string> DigestParameters(std::string_view text) {
  // Turns nc=00000001, qop="auth" into nc -> 00000001 and qop -> auth. A repeated key keeps its
  // last value, and text without a further '=' ends the parsing.
  std::map<std::string, std::string> parameters;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && (text[at] == ' ' || text[at] == ',')) ++at;
    const std::size_t equals = text.find('=', at);
    if (equals == std::string_view::npos) break;
    const std::string key(text.substr(at, equals - at));
    std::string value;
    at = equals + 1;
    if (at < text.size() && text[at] == '"') {
      ++at;
      while (at < text.size() && text[at] != '"') {
        // A backslash makes the next character literal, so an escaped quote does not end the
        // value.
        if (text[at] == '\\' && at + 1 < text.size()) ++at;
        value.push_back(text[at++]);
      }
      // Steps over the closing quote. If there was none, this goes past the end and the outer loop
      // stops.
      ++at;
    } else {
      // Without a further comma find returns npos, the largest value, so min picks the end of the
      // text.
      const std::size_t end = std::min(text.find(',', at), text.size());
      value = std::string(text.substr(at, end - at));
      at = end;
    }
    parameters[key] = value;
  }
  return parameters;
}

}  // namespace

ServiceAuth::ServiceAuth(std::string realm, Scheme scheme, std::string user, std::string password)
    : realm_(std::move(realm)), scheme_(scheme), user_(std::move(user)), password_(std::move(password)) {}

bool ServiceAuth::Check(const httplib::Request& request, httplib::Response& response) {
  const std::string header = request.get_header_value("Authorization");
  if (scheme_ == Scheme::Basic ? CheckBasic(header) : CheckDigest(request, header)) return true;
  response.status = 401;
  if (scheme_ == Scheme::Basic) {
    response.set_header("WWW-Authenticate", "Basic realm=\"" + realm_ + "\"");
  } else {
    const std::string nonce = Digests::RandomHex(16);
    {
      // Stored before the challenge is sent, so the client's answer finds it on whichever thread
      // it arrives.
      std::lock_guard lock(mutex_);
      nonces_.insert(nonce);
    }
    response.set_header("WWW-Authenticate",
                        "Digest realm=\"" + realm_ + "\", qop=\"auth\", algorithm=MD5, nonce=\"" + nonce + "\"");
  }
  response.set_content("{\"code\": 401, \"error\": 1, \"message\": \"authentication required\"}",
                       "application/json; charset=utf-8");
  return false;
}

bool ServiceAuth::CheckBasic(const std::string& header) const {
  // With no password configured everything is refused, even a header that encodes an empty
  // password.
  if (password_.empty() || !header.starts_with("Basic ")) return false;
  return Digests::Same(header.substr(6), Digests::Base64(user_ + ":" + password_));
}

bool ServiceAuth::CheckDigest(const httplib::Request& request, const std::string& header) {
  if (password_.empty() || !header.starts_with("Digest ")) return false;
  std::map<std::string, std::string> p = DigestParameters(std::string_view(header).substr(7));
  {
    std::lock_guard lock(mutex_);
    // A missing parameter reads as an empty string, which is never an issued nonce.
    if (nonces_.count(p["nonce"]) == 0) return false;
  }
  // The uri must equal the request target, query included, so a response computed for one target
  // does not pass for another.
  if (p["username"] != user_ || p["realm"] != realm_ || p["qop"] != "auth" || p["uri"] != request.target) return false;
  const std::string ha1 = Digests::Md5Hex(user_ + ":" + realm_ + ":" + password_);
  const std::string ha2 = Digests::Md5Hex(request.method + ":" + p["uri"]);
  // The standard Digest formula for qop "auth"; nc and cnonce go in as the client sent them.
  const std::string expected =
      Digests::Md5Hex(ha1 + ":" + p["nonce"] + ":" + p["nc"] + ":" + p["cnonce"] + ":" + p["qop"] + ":" + ha2);
  return Digests::Same(p["response"], expected);
}

}  // namespace vitrina::accounthost
