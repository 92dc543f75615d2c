// The commitment's text and hash agree with `printf '%s' "<seed>:<nonce>" | sha256sum` (figures taken from
// sha256sum), a nonce is exactly 64 lowercase hex digits, and drawing one leaves the deal's generator alone.
#include "game/DealCommitment.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/rules/Mt19937.h"

namespace {

struct HashCase {
  const char* text;
  const char* sha256;
};

const HashCase kHashes[] = {
    {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
};

TEST(DealCommitment, HashesAsSha256sumDoes) {
  for (const HashCase& c : kHashes) EXPECT_EQ(DealCommitment::sha256Hex(c.text), c.sha256) << c.text;
}

TEST(DealCommitment, CommitsToTheSeedInDecimalAColonAndTheNonce) {
  const std::string zeros(64, '0');
  const std::string fs(64, 'f');
  EXPECT_EQ(DealCommitment::preimage(4294967295u, zeros), "4294967295:" + zeros);
  EXPECT_EQ(DealCommitment::commitment(4294967295u, zeros),
            "3716c322180c29a212730bc72f97d2c7c4d0ff55ddedba214141584e0bb2954f");
  EXPECT_EQ(DealCommitment::commitment(0, fs), "a1dcfdecd2155f9498c46ecba873138f4e192227b9261fb5f58c3ccc5caddb9d");
  // No commitment to a damaged nonce.
  EXPECT_EQ(DealCommitment::commitment(0, fs.substr(1)), "");
}

TEST(DealCommitment, ANonceIsSixtyFourLowercaseHexDigits) {
  const std::string good = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
  ASSERT_TRUE(DealCommitment::isNonce(good));
  const std::string kBad[] = {
      "",
      good.substr(1),
      good + "0",
      "0123456789ABCDEF0123456789abcdef0123456789abcdef0123456789abcdef",
      "g123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef",
      " 123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef",
      std::string("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcde\0", 64),
  };
  for (const std::string& text : kBad) EXPECT_FALSE(DealCommitment::isNonce(text)) << text;
}

TEST(DealCommitment, NoncesAreFreshAndLeaveTheDealsGeneratorAlone) {
  Mt19937::seed(5489);
  std::set<std::string> drawn;
  for (int i = 0; i < 8; ++i) {
    const std::string nonce = DealCommitment::drawNonce();
    EXPECT_TRUE(DealCommitment::isNonce(nonce)) << nonce;
    drawn.insert(nonce);
  }
  EXPECT_EQ(drawn.size(), 8u);
  // The first draw after seed(5489), as if nothing had drawn meanwhile.
  EXPECT_EQ(Mt19937::rnd(), 795755684);
}

}  // namespace
