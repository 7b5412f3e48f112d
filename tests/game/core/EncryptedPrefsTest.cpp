/*
 * Checks a preference store that keeps a digest and a key index beside each value and enciphers
 * its strings. Tests write through EncryptedPrefs and read the raw entries through PlayerPrefs, or
 * alter the raw entries and see what the store then answers. Expected digests and cipher texts are
 * worked out by the helpers below from the build's secrets. The switch for the protection is
 * static state that some tests turn off and on, and the fixture's list of errors shows which
 * failures are reported and which stay silent.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "BuildConfig.h"
#include "engine/base/Trace.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/EncryptedPrefs.h"
#include "game/core/PrefsCrypto.h"
#include "tests/game/core/PrefsTestFixture.h"

using engine::PlayerPrefs;

namespace {
// The check digest made here from the build's secrets, apart from the store's own code.
std::string Digest(const std::string& type, int index, const std::string& value) {
  // The type and the chosen check key are part of the text, so the same value stored as another
  // type or under another index has another digest. The index is not range-checked here.
  return PrefsCrypto::Md5Hex(type + "_" + buildconfig::kPrivateKey + "_" + buildconfig::kCheckKeys[index] + "_" + value);
}
// Key and start vector are fixed for the build, so equal plain texts give equal cipher texts and
// can be compared directly.
std::string CipherText(const std::string& plain) {
  return PrefsCrypto::Base64Encode(PrefsCrypto::DesCbcEncrypt(plain, buildconfig::kCipherKey, buildconfig::kCipherIv));
}
}  // namespace

using EncryptedPrefsTest = PrefsTest;

TEST_F(EncryptedPrefsTest, SetIntLeavesTheValueADigestAndTheKeyIndex) {
  EncryptedPrefs::SetInt("prefs_weeners", 42);
  EXPECT_EQ(PlayerPrefs::GetInt("prefs_weeners"), 42);
  std::string digest = PlayerPrefs::GetString("prefs_weeners_encryption_check");
  EXPECT_TRUE(std::regex_match(digest, std::regex("[0-9a-f]{32}"))) << digest;
  // The fallback of -1 makes a missing index fail the next assertion.
  int index = PlayerPrefs::GetInt("prefs_weeners_used_key", -1);
  // Both limits must hold before Digest uses the index on its five keys.
  ASSERT_GE(index, 0);
  ASSERT_LE(index, 4);
  EXPECT_EQ(digest, Digest("int", index, "42"));
  EXPECT_EQ(EncryptedPrefs::GetInt("prefs_weeners", 0), 42);
  EXPECT_EQ(EncryptedPrefs::GetInt("prefs_weeners"), 42);

  // The minus sign belongs to the digested text, so -17 is checked as "-17".
  EncryptedPrefs::SetInt("negative", -17);
  int i = PlayerPrefs::GetInt("negative_used_key");
  EXPECT_EQ(PlayerPrefs::GetString("negative_encryption_check"), Digest("int", i, "-17"));
  EXPECT_EQ(EncryptedPrefs::GetInt("negative", 5), -17);
}

TEST_F(EncryptedPrefsTest, ATamperedIntReadsAsTheDefault) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, because the lambdas capture nothing and change only the
    // shared preferences.
    void (*tamper)();
  } cases[] = {
      {"value changed", [] { PlayerPrefs::SetInt("w", 43); }},
      {"digest changed", [] { PlayerPrefs::SetString("w_encryption_check", std::string(32, '0')); }},
      {"digest in capitals", [] {
         // Digests are compared by exact letters, so the same hexadecimal digits in capitals count
         // as a mismatch.
         std::string d = PlayerPrefs::GetString("w_encryption_check");
         for (char& c : d) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
         PlayerPrefs::SetString("w_encryption_check", d);
       }},
      {"digest missing", [] { PlayerPrefs::DeleteKey("w_encryption_check"); }},
      {"index moved on", [] { PlayerPrefs::SetInt("w_used_key", (PlayerPrefs::GetInt("w_used_key") + 1) % 5); }},
      {"index 5", [] { PlayerPrefs::SetInt("w_used_key", 5); }},
      {"index -1", [] { PlayerPrefs::SetInt("w_used_key", -1); }},
      {"value stored as text", [] { PlayerPrefs::SetString("w", "42"); }},
      {"value gone", [] { PlayerPrefs::DeleteKey("w"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Writing afresh replaces the value, digest and index, which undoes the damage of the case
    // before.
    EncryptedPrefs::SetInt("w", 42);
    // Shows that the entry is good before it is damaged, so the default below can only come from
    // the damage.
    ASSERT_EQ(EncryptedPrefs::GetInt("w", -1), 42);
    c.tamper();
    // A failed check gives the caller's default, or 0 when none is passed.
    EXPECT_EQ(EncryptedPrefs::GetInt("w", -1), -1);
    EXPECT_EQ(EncryptedPrefs::GetInt("w"), 0);
  }
  EXPECT_TRUE(errors.empty());  // a failed check is silent
}

TEST_F(EncryptedPrefsTest, FloatsAreCheckedThroughTheirThousandths) {
  EncryptedPrefs::SetFloat("f", 0.5f);
  EXPECT_EQ(EncryptedPrefs::GetFloat("f", 9.0f), 0.5f);
  int i = PlayerPrefs::GetInt("f_used_key");
  EXPECT_EQ(PlayerPrefs::GetString("f_encryption_check"), Digest("float", i, "500"));

  // 0.5004 x 1000 has the floor 500, the same as for 0.5, so the check passes and the changed
  // value is returned as it stands. 0.501 gives 501 and fails.
  PlayerPrefs::SetFloat("f", 0.5004f);  // same floor of value x 1000
  EXPECT_EQ(EncryptedPrefs::GetFloat("f", 9.0f), 0.5004f);
  PlayerPrefs::SetFloat("f", 0.501f);
  EXPECT_EQ(EncryptedPrefs::GetFloat("f", 9.0f), 9.0f);
  EXPECT_EQ(EncryptedPrefs::GetFloat("absent"), 0.0f);

  // The thousandths are floored, not cut towards zero: -0.0002 becomes -0.2 and then -1. Large
  // results take the exponent form, as 1.0e7 x 1000 shows.
  struct {
    float value;
    const char* text;
  } texts[] = {{0.5f, "500"}, {0.0f, "0"}, {-0.0002f, "-1"}, {-12.5f, "-12500"}, {1.0e7f, "1e+10"}, {0.1f, "100"}};
  for (const auto& t : texts) EXPECT_EQ(EncryptedPrefs::FloatCheckText(t.value), t.text) << t.value;
}

TEST_F(EncryptedPrefsTest, StringsAreStoredEncipheredAndChecked) {
  const std::string plain = R"({"Score":150,"Meteors":7,"Level":4})";
  EncryptedPrefs::SetString("top_scores", plain);
  std::string stored = PlayerPrefs::GetString("top_scores");
  EXPECT_EQ(stored, CipherText(plain));
  int i = PlayerPrefs::GetInt("top_scores_used_key");
  EXPECT_EQ(PlayerPrefs::GetString("top_scores_encryption_check"), Digest("string", i, stored));  // of the cipher text
  EXPECT_EQ(EncryptedPrefs::GetString("top_scores"), plain);

  EncryptedPrefs::SetString("unicode", "Ufó Kätze 🐱");
  EXPECT_EQ(EncryptedPrefs::GetString("unicode"), "Ufó Kätze 🐱");
  EncryptedPrefs::SetString("empty", "");
  // A stored empty text passes its check and comes back as empty, apart from an absent key, which
  // gives the default.
  EXPECT_EQ(EncryptedPrefs::GetString("empty", "dflt"), "");

  EXPECT_EQ(EncryptedPrefs::GetString("absent", "dflt"), "dflt");
  EXPECT_EQ(EncryptedPrefs::GetString("absent"), "");

  // This is properly enciphered text, but the digest still belongs to the old one, so the higher
  // score is refused.
  PlayerPrefs::SetString("top_scores", CipherText(R"({"Score":999999,"Meteors":7,"Level":4})"));
  EXPECT_EQ(EncryptedPrefs::GetString("top_scores", "dflt"), "dflt");
}

TEST_F(EncryptedPrefsTest, DecryptGivesBackPlusSignsAndRaisesOnBadText) {
  // Some text whose cipher text holds a plus sign.
  std::string plain, c;
  // Tries numbered texts until one has a plus sign in its Base64 form.
  for (int n = 0; c.find('+') == std::string::npos; ++n) {
    plain = "text " + std::to_string(n);
    c = EncryptedPrefs::Encrypt(plain);
  }
  ASSERT_EQ(EncryptedPrefs::Decrypt(c), plain);
  std::string withSpaces = c;
  for (char& ch : withSpaces) {
    if (ch == '+') ch = ' ';
  }
  // Spaces are taken as plus signs, so cipher text that had them swapped still deciphers.
  EXPECT_EQ(EncryptedPrefs::Decrypt(withSpaces), plain);

  // The second text decodes to three bytes, less than a DES block. The last decodes to eight, a
  // whole block, so its length alone does not rule it out.
  for (const std::string bad : {"not base64!", "QUJD", "", "AAAAAAAAAAA="}) {
    SCOPED_TRACE(bad);
    try {
      EncryptedPrefs::Decrypt(bad);
      // Empty text may either return or raise; the other three must raise.
      if (!bad.empty()) ADD_FAILURE() << "no error";
    } catch (const EncryptedPrefsError& e) {
      EXPECT_STRNE(e.what(), "");
      bool nested = false;
      try {
        // Throws the inner error if the outer one carries it. Otherwise it simply returns, and the
        // flag stays false.
        std::rethrow_if_nested(e);
      } catch (const std::exception& inner) {
        nested = true;
        EXPECT_STREQ(inner.what(), e.what());
      }
      EXPECT_TRUE(nested) << "the cause travels with the error";
    }
  }
}

TEST_F(EncryptedPrefsTest, AStringThatPassesItsCheckButCannotBeDecipheredRaises) {
  PlayerPrefs::SetString("k", "QUJD");  // Base64 of three bytes: no whole DES block
  // Files a digest that matches the bad text, so the check passes and the read gets as far as
  // deciphering.
  EncryptedPrefs::SaveEncryption("k", "string", "QUJD");
  EXPECT_THROW(EncryptedPrefs::GetString("k"), EncryptedPrefsError);
  // A failed check never gets as far as the cipher.
  PlayerPrefs::SetString("k", "QUJE");
  EXPECT_EQ(EncryptedPrefs::GetString("k", "dflt"), "dflt");
}

TEST_F(EncryptedPrefsTest, TheKeyIndexIsDrawnAtRandomForEveryWrite) {
  std::set<int> seen;
  std::set<std::string> digests;
  // With an even draw, one given index stays unseen through 200 writes with a chance of about 4 in
  // 10^20, so the check for all five does not fail by bad luck.
  for (int n = 0; n < 200; ++n) {
    EncryptedPrefs::SetInt("w", 1);
    seen.insert(PlayerPrefs::GetInt("w_used_key"));
    digests.insert(PlayerPrefs::GetString("w_encryption_check"));
    ASSERT_EQ(EncryptedPrefs::GetInt("w"), 1);
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4}));
  // The value never changes, so the five digests come from the five keys alone.
  EXPECT_EQ(digests.size(), 5u);
}

TEST_F(EncryptedPrefsTest, WithTheProtectionOffOnlyThePlainValueIsWritten) {
  // The switch applies to reads as well as writes, so each value must be read in the mode it was
  // written in.
  ReleaseManager::UseEncryptedPrefs = false;
  EncryptedPrefs::SetInt("i", 3);
  EncryptedPrefs::SetFloat("f", 2.5f);
  EncryptedPrefs::SetString("s", "plain");
  for (const char* key : {"i", "f", "s"}) {
    EXPECT_FALSE(PlayerPrefs::HasKey(std::string(key) + "_encryption_check")) << key;
    EXPECT_FALSE(PlayerPrefs::HasKey(std::string(key) + "_used_key")) << key;
  }
  EXPECT_EQ(PlayerPrefs::GetString("s"), "plain");
  EXPECT_EQ(EncryptedPrefs::GetInt("i"), 3);
  EXPECT_EQ(EncryptedPrefs::GetFloat("f"), 2.5f);
  EXPECT_EQ(EncryptedPrefs::GetString("s"), "plain");

  // Data of the other mode does not read back.
  EXPECT_EQ(EncryptedPrefs::GetInt("absent", 4), 4);
  ReleaseManager::UseEncryptedPrefs = true;
  // The plain entries have no digest, so with the protection on they fail the check and give the
  // defaults.
  EXPECT_EQ(EncryptedPrefs::GetInt("i", -1), -1);
  EXPECT_EQ(EncryptedPrefs::GetString("s", "dflt"), "dflt");
  EncryptedPrefs::SetString("t", "secret");
  ReleaseManager::UseEncryptedPrefs = false;
  // With the protection off nothing is checked or deciphered, so the caller gets the cipher text
  // itself.
  EXPECT_EQ(EncryptedPrefs::GetString("t"), CipherText("secret"));
}

TEST_F(EncryptedPrefsTest, DeleteKeyRemovesTheValueAndBothChecks) {
  EncryptedPrefs::SetString("orange_ship", "{}");
  EncryptedPrefs::DeleteKey("orange_ship");
  for (const char* key : {"orange_ship", "orange_ship_encryption_check", "orange_ship_used_key"}) {
    EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
  }
  EXPECT_FALSE(EncryptedPrefs::HasKey("orange_ship"));
}

TEST_F(EncryptedPrefsTest, HasKeyLooksAtTheValueOnly) {
  PlayerPrefs::SetInt("bare", 1);
  EXPECT_TRUE(EncryptedPrefs::HasKey("bare"));
  // A key can exist and still read as the default, so HasKey does not tell whether the value would
  // pass its check.
  EXPECT_EQ(EncryptedPrefs::GetInt("bare", -1), -1);
  PlayerPrefs::SetString("orphan_encryption_check", "x");
  EXPECT_FALSE(EncryptedPrefs::HasKey("orphan"));
}

TEST_F(EncryptedPrefsTest, StringArraysRoundTrip) {
  // An empty array must stay distinct from one holding a single empty text. Bars inside elements
  // do no harm, because elements are split by their stored lengths and not by the bar.
  const std::vector<std::vector<std::string>> arrays = {
      {},
      {""},
      {"a", "", "héllo", "🐱"},
      {"with|bar", "||", "x"},
      {std::string(255, 'x'), "y"},
      {std::string(127, 'x') + "é"},  // 128 units: a header byte above 127
  };
  // The layout is the same in both modes; the protection only wraps the finished text.
  for (bool on : {true, false}) {
    ReleaseManager::UseEncryptedPrefs = on;
    for (const auto& array : arrays) {
      ASSERT_TRUE(EncryptedPrefs::SetStringArray("arr", array));
      EXPECT_EQ(EncryptedPrefs::GetStringArray("arr"), array) << "protection " << on;
    }
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(EncryptedPrefsTest, BrokenUtf8InAnElementIsMendedBeforeItCanJoinTheNext) {
  // Apart, "\xE2\x82" and "\xAC" are three broken bytes; joined they would be one euro sign.
  ASSERT_TRUE(EncryptedPrefs::SetStringArray("arr", std::vector<std::string>{"\xE2\x82", "\xAC", "ok"}));
  // Elements are mended one at a time: the two stray bytes of the first become two replacement
  // characters, and the single one of the second becomes one.
  EXPECT_EQ(EncryptedPrefs::GetStringArray("arr"), (std::vector<std::string>{"\uFFFD\uFFFD", "\uFFFD", "ok"}));
}

TEST_F(EncryptedPrefsTest, StringArrayStoredForm) {
  // With the protection off, the raw entry shows the array's layout directly.
  ReleaseManager::UseEncryptedPrefs = false;
  ASSERT_TRUE(EncryptedPrefs::SetStringArray("empty", std::vector<std::string>{}));
  EXPECT_EQ(PlayerPrefs::GetString("empty"), "Aw==|");  // the single byte 3
  ASSERT_TRUE(EncryptedPrefs::SetStringArray("two", std::vector<std::string>{"ab", "🐱"}));
  // The header holds the type byte 3 and then one length for each element. Lengths count UTF-16
  // units, so the cat, a surrogate pair, has length 2 just like "ab".
  EXPECT_EQ(PlayerPrefs::GetString("two"), PrefsCrypto::Base64Encode(std::string("\x03\x02\x02", 3)) + "|ab🐱");
  ReleaseManager::UseEncryptedPrefs = true;
  ASSERT_TRUE(EncryptedPrefs::SetStringArray("two", std::vector<std::string>{"ab", "🐱"}));
  // The same three header bytes 3, 2, 2 written out as Base64.
  EXPECT_EQ(EncryptedPrefs::GetString("two"), "AwIC|ab🐱");
}

TEST_F(EncryptedPrefsTest, StringArraysThatCannotBeStored) {
  auto Cats = [](int n) {
    std::string cats;
    for (int i = 0; i < n; ++i) cats += "🐱";
    return cats;
  };
  // Both elements have exactly 255 units, the longest a length byte can hold. The second has 127 x
  // 2 + 1 units but 509 bytes, so the limit is not one of bytes.
  EXPECT_TRUE(EncryptedPrefs::SetStringArray("ok", std::vector<std::string>{std::string(255, 'x'), Cats(127) + "x"}));
  struct Case {
    const char* name;
    // Optional elements let a case hold a null entry, which a plain string cannot express.
    std::vector<std::optional<std::string>> array;
    const char* error;
  } cases[] = {
      {"256 units", {"a", std::string(256, 'x')}, "Strings cannot be longer than 255 characters when setting k"},
      {"128 cats are 256 units", {Cats(128)}, "Strings cannot be longer than 255 characters when setting k"},
      {"null entry", {"a", std::nullopt}, "Can't save null entries in the string array when setting k"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    errors.clear();
    EXPECT_FALSE(EncryptedPrefs::SetStringArray("k", c.array));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], c.error);
    // A refused array writes nothing, not even the elements before the bad one.
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
  }
}

TEST_F(EncryptedPrefsTest, StringArraysThatCannotBeRead) {
  auto header = [](std::string bytes) { return PrefsCrypto::Base64Encode(bytes); };
  struct Case {
    const char* name;
    std::string stored;
    // A null pointer marks the case that reads without an error. In the case with lengths beyond
    // the end, 1 + 5 units are claimed but only four characters follow the bar.
    const char* error;
  } cases[] = {
      {"no bar", "just a string", "Corrupt preference file for k"},
      {"bar too early", "Aw=|", "Corrupt preference file for k"},
      {"bar first", "|Aw==", "Corrupt preference file for k"},
      {"not a string array", header("\x01\x01") + "|a", "k is not a string array"},
      {"lengths beyond the end", header(std::string("\x03\x01\x05", 3)) + "|abcd", "Corrupt preference file for k"},
      {"cat cut in half", header(std::string("\x03\x02", 2)) + "|🐱", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    errors.clear();
    // Stored through the checked call, so the digest is good and the faults are met by the array
    // reader itself.
    EncryptedPrefs::SetString("k", c.stored);
    auto read = EncryptedPrefs::GetStringArray("k");
    if (c.error) {
      EXPECT_TRUE(read.empty());
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_EQ(errors[0], c.error);
    } else {
      EXPECT_EQ(read.size(), 1u);
      EXPECT_TRUE(errors.empty());
    }
  }
  // A failed check gives the empty text, which has no bar.
  errors.clear();
  // Replaces the digest only; the text and its key index stay as they were.
  PlayerPrefs::SetString("k_encryption_check", "0");
  EXPECT_TRUE(EncryptedPrefs::GetStringArray("k").empty());
  EXPECT_EQ(errors, std::vector<std::string>{"Corrupt preference file for k"});

  errors.clear();
  // An absent key is an ordinary empty result and reports nothing, unlike a damaged one.
  EXPECT_TRUE(EncryptedPrefs::GetStringArray("absent").empty());
  EXPECT_TRUE(errors.empty());

  // The bar is far enough along to pass the position test, but the header is not valid Base64.
  // That raises an error to the caller instead of reporting one and returning an empty array.
  EncryptedPrefs::SetString("k", "A*w=|abc");
  EXPECT_THROW(EncryptedPrefs::GetStringArray("k"), EncryptedPrefsError);
}

TEST_F(EncryptedPrefsTest, TheSecretsNeverReachTheLogOrTheTrace) {
  engine::Trace::OpenMemory();
  EncryptedPrefs::SetString("s", "x");
  // This call and the next ones each take a failing path, since error messages are where a secret
  // could slip out.
  EncryptedPrefs::SetStringArray("a", std::vector<std::optional<std::string>>{std::nullopt});
  EncryptedPrefs::SetStringArray("a", std::vector<std::string>{std::string(300, 'x')});
  PlayerPrefs::SetString("a", "no bar");
  EncryptedPrefs::GetStringArray("a");
  PlayerPrefs::SetString("s", "QUJD");
  EncryptedPrefs::SaveEncryption("s", "string", "QUJD");
  try {
    EncryptedPrefs::GetString("s");
  } catch (const EncryptedPrefsError& e) {
    // Logs the text of the raised error too, so that it is searched along with the rest.
    engine::Log::Error(e.what());
  }
  std::vector<std::string> secrets = {buildconfig::kPrivateKey, buildconfig::kCipherKey, buildconfig::kCipherIv};
  for (const char* k : buildconfig::kCheckKeys) secrets.push_back(k);
  auto lines = engine::Trace::Lines();
  // Without any lines the search below would pass without having looked at anything.
  ASSERT_FALSE(lines.empty());
  for (const auto& line : lines) {
    for (const auto& secret : secrets) EXPECT_EQ(line.find(secret), std::string::npos) << line;
  }
  engine::Trace::Close();
}

// Entries made with the openssl command line by tests/fixtures/make_encrypted_prefs_entries.sh.
TEST_F(EncryptedPrefsTest, ReadsEntriesMadeByOpenssl) {
  std::ifstream in(std::string(UFOCAT_SOURCE_DIR) + "/tests/fixtures/encrypted_prefs_entries.tsv");
  ASSERT_TRUE(in) << "fixture missing";
  auto split = [](const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream s(line);
    std::string f;
    while (std::getline(s, f, '\t')) fields.push_back(f);
    // getline gives no field after a final tab, so the empty last one is added here. Otherwise an
    // entry with an empty value would lack the field read below.
    if (!line.empty() && line.back() == '\t') fields.push_back("");
    return fields;
  };
  std::string line;
  int expectations = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    auto f = split(line);
    // The secrets line must stand before the entries in the fixture: it compares a digest of all
    // secrets joined by bars and skips the test before any mismatching data is read.
    if (f[0] == "secrets") {
      std::string mine = std::string(buildconfig::kPrivateKey);
      for (const char* k : buildconfig::kCheckKeys) mine += std::string("|") + k;
      mine += std::string("|") + buildconfig::kCipherKey + "|" + buildconfig::kCipherIv;
      if (PrefsCrypto::Md5Hex(mine) != f[1]) GTEST_SKIP() << "this build has other secret texts than the fixture";
    } else if (f[0] == "entry") {
      // Entries go in raw, so their digests and key indexes have to be entries of their own in the
      // fixture.
      if (f[2] == "int") PlayerPrefs::SetInt(f[1], std::stoi(f[3]));
      if (f[2] == "float") PlayerPrefs::SetFloat(f[1], std::stof(f[3]));
      if (f[2] == "string") PlayerPrefs::SetString(f[1], f[3]);
    } else if (f[0] == "expect") {
      SCOPED_TRACE(f[1]);
      ++expectations;
      if (f[2] == "int") {
        // The fields after the type are the default to pass and the value to expect.
        EXPECT_EQ(EncryptedPrefs::GetInt(f[1], std::stoi(f[3])), std::stoi(f[4]));
      } else if (f[2] == "float") {
        EXPECT_EQ(EncryptedPrefs::GetFloat(f[1], std::stof(f[3])), std::stof(f[4]));
      } else if (f[2] == "string") {
        EXPECT_EQ(EncryptedPrefs::GetString(f[1], f[3]), f[4]);
      } else if (f[2] == "array") {
        // The elements start at the fifth field, so a line with just four fields expects an empty
        // array. The field for the default is not used, but it must be there.
        EXPECT_EQ(EncryptedPrefs::GetStringArray(f[1]), std::vector<std::string>(f.begin() + 4, f.end()));
      }
    }
  }
  // A fixture without any expectation would otherwise pass unnoticed.
  EXPECT_GT(expectations, 0);
  EXPECT_TRUE(errors.empty()) << errors.front();
}
