#include <gtest/gtest.h>

#include <string>

#include "account/PasswordDigest.h"

namespace vitrina {
namespace {

TEST(PasswordDigestTest, DigestsAreLowerCaseHexOfTheUtf8Bytes) {
  EXPECT_EQ(PasswordDigest::Md5(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(PasswordDigest::Sha1("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(PasswordDigest::Md5("\xC3\xA9"), "66ddcd97cfdeabb2f6fb8a999b4bc76f");  // "é"
}

TEST(PasswordDigestTest, TheSaltedHashSplicesThePasswordIntoTheSeedsSalt) {
  // The salt of this seed is 256c4e0466dddb966fa74323ee99e553: the empty password hashes the
  // salt alone, others stand after its tenth character.
  struct Case {
    const char* seed;
    const char* pw;
    const char* hash;
  };
  const Case cases[] = {
      {"Seed12abCD34", "", "37f866342534718d36e2a1d137324f0012cc6426"},
      {"Seed12abCD34", "secret1", "977bdd05f63d0225ccc92f205ee9b4d3dc8f45a8"},
      {"Seed12abCD34", "contrase\xC3\xB1" "a\xE2\x82\xAC", "4aab7304396ecb277f7bc4c832e9140befaa2344"},  // "contraseña€"
      {"Seed12abCD35", "secret1", "5179ecd50f6565caf23e70f4fdbf9023a3d7c5ec"},  // one seed character changed
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PasswordDigest::SaltedHash(c.seed, c.pw), c.hash) << c.seed << " " << c.pw;
  }
  EXPECT_EQ(PasswordDigest::Sha1("256c4e0466dddb966fa74323ee99e553"), cases[0].hash);
  EXPECT_EQ(PasswordDigest::SaltedHash("Seed12abCD34", "secret1"), PasswordDigest::SaltedHash("Seed12abCD34", "secret1"));
}

}  // namespace
}  // namespace vitrina
