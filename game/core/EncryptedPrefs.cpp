/*
 * Writes values to PlayerPrefs and, while protection is on, adds an MD5 digest and the index of
 * the check key used; a read recomputes the digest before handing the value out. Setters go
 * through SaveEncryption and getters through CheckEncryption, and both build the digest's text
 * with CheckText, so the two sides must pass the same type tag and value text. Strings are
 * enciphered first, and their digest covers the cipher text. A string array is packed into one
 * string that takes the SetString path, with the shared cursor idx walking its length bytes.
 */
#include "game/core/EncryptedPrefs.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <string_view>

#include "BuildConfig.h"
#include "engine/base/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Random.h"
#include "game/core/PrefsCrypto.h"
#include "game/core/ReleaseManager.h"

using engine::Log;
using engine::PlayerPrefs;

static_assert(std::string_view(buildconfig::kPrivateKey).size() == 20, "the private key is 20 characters");
// DES in CBC mode takes an 8-byte key and an 8-byte IV, so any other length stops the build.
static_assert(std::string_view(buildconfig::kCipherKey).size() == 8, "the cipher key is 8 characters");
static_assert(std::string_view(buildconfig::kCipherIv).size() == 8, "the cipher IV is 8 characters");
static_assert(std::string_view(buildconfig::kCheckKeys[0]).size() == 8 &&
                  std::string_view(buildconfig::kCheckKeys[1]).size() == 8 &&
                  std::string_view(buildconfig::kCheckKeys[2]).size() == 8 &&
                  std::string_view(buildconfig::kCheckKeys[3]).size() == 8 &&
                  std::string_view(buildconfig::kCheckKeys[4]).size() == 8,
              "the check keys are 8 characters each");

// Part of every digest: changing it, or a check key, makes digests already stored fail, and their
// values then read as the caller's default.
std::string EncryptedPrefs::privateKey = buildconfig::kPrivateKey;
std::vector<std::string> EncryptedPrefs::keys;
int EncryptedPrefs::idx = 1;

namespace {
constexpr int kKeyCount = 5;

// Values are not converted when this switch changes. With it off, a string saved under protection
// comes back as cipher text; with it on, a value saved without check entries reads as the default.
bool Protected() { return ReleaseManager::UseEncryptedPrefs; }

// The string array counts its lengths in 16-bit text units, as the stored form was first made.
// Broken UTF-8 becomes one U+FFFD per bad byte, the same when counting and when reading.
std::u16string ToUtf16(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp = 0xFFFD;
    size_t len = 1;
    // True when byte i + k exists and is a continuation byte (10xxxxxx); the bounds test comes
    // first, so a sequence cut off at the end of the text is not read past it.
    auto cont = [&](size_t k) { return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80; };
    if (c < 0x80) {
      cp = c;
    } else if (c >= 0xC2 && c <= 0xDF && cont(1)) {
      cp = ((c & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu);
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF && cont(1) && cont(2)) {
      char32_t v = ((c & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu);
      // Rejects values that fit in two bytes and the surrogate range. A rejected sequence keeps
      // len at 1, so its remaining bytes are examined one by one.
      if (v >= 0x800 && (v < 0xD800 || v > 0xDFFF)) {
        cp = v;
        len = 3;
      }
    } else if (c >= 0xF0 && c <= 0xF4 && cont(1) && cont(2) && cont(3)) {
      char32_t v = ((c & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) | (s[i + 3] & 0x3Fu);
      if (v >= 0x10000 && v <= 0x10FFFF) {
        cp = v;
        len = 4;
      }
    }
    // Beyond the 16-bit range a character becomes a surrogate pair and counts as two units:
    // U+1F600 leaves 0xF600, which gives D83D and DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  return out;
}

std::string ToUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t cp = s[i];
    // Joins a high and a low surrogate back into one code point and skips the second unit; D83D
    // DE00 gives U+1F600 again.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;  // half of a pair cut off by a corrupt length
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}
// Text as UTF-8 holds it: broken sequences become U+FFFD.
std::string Mend(std::string_view s) { return ToUtf8(ToUtf16(s)); }
}  // namespace

void EncryptedPrefs::SetKeys() {
  keys.assign(std::begin(buildconfig::kCheckKeys), std::end(buildconfig::kCheckKeys));
}

std::string EncryptedPrefs::Md5(const std::string& strToEncrypt) { return PrefsCrypto::Md5Hex(strToEncrypt); }

// Needs `keys` filled and an index from 0 to 4; both callers see to that before calling.
std::string EncryptedPrefs::CheckText(const std::string& type, int keyIndex, const std::string& value) {
  return type + "_" + privateKey + "_" + keys[static_cast<size_t>(keyIndex)] + "_" + value;
}

std::string EncryptedPrefs::FloatCheckText(float value) {
  float whole = std::floor(value * 1000.0f);
  // The shortest text may be in exponent form: 0.5 gives "500", but 100 gives "1e+05". Saving and
  // checking must share this function, or the digests would differ.
  char text[64];
  auto result = std::to_chars(text, text + sizeof text, whole);
  return std::string(text, result.ptr);
}

void EncryptedPrefs::SaveEncryption(const std::string& key, const std::string& type, const std::string& value) {
  if (keys.empty()) SetKeys();
  // Scales the random value to an index from 0 to 4; a value of exactly 1 would give 5, which the
  // next line turns into 4.
  int i = static_cast<int>(std::floor(engine::Random::Value01() * kKeyCount));
  if (i < 0 || i >= kKeyCount) i = kKeyCount - 1;
  PlayerPrefs::Batch batch;
  PlayerPrefs::SetString(key + kCheckSuffix, Md5(CheckText(type, i, value)));
  PlayerPrefs::SetInt(key + kKeyIndexSuffix, i);
}

bool EncryptedPrefs::CheckEncryption(const std::string& key, const std::string& type, const std::string& value) {
  if (keys.empty()) SetKeys();
  // A missing index reads as 0, but the missing digest then fails the check. The range test guards
  // the lookup in `keys` against a stored index outside 0 to 4.
  int i = PlayerPrefs::GetInt(key + kKeyIndexSuffix, 0);
  if (i < 0 || i >= kKeyCount) return false;
  if (!PlayerPrefs::HasKey(key + kCheckSuffix)) return false;
  return PlayerPrefs::GetString(key + kCheckSuffix) == Md5(CheckText(type, i, value));
}

std::string EncryptedPrefs::Encrypt(const std::string& _s) {
  try {
    return PrefsCrypto::Base64Encode(
        PrefsCrypto::DesCbcEncrypt(_s, buildconfig::kCipherKey, buildconfig::kCipherIv));
  } catch (const std::exception& e) {
    std::throw_with_nested(EncryptedPrefsError(e.what()));
  }
}

std::string EncryptedPrefs::Decrypt(const std::string& _s) {
  std::string text = _s;
  // A Base64 text that went through URL decoding has spaces where its plus signs were.
  for (char& c : text) {
    if (c == ' ') c = '+';
  }
  try {
    // The deciphered bytes are mended, so callers receive valid UTF-8 even when the stored text
    // held broken sequences.
    return Mend(PrefsCrypto::DesCbcDecrypt(PrefsCrypto::Base64Decode(text), buildconfig::kCipherKey,
                                           buildconfig::kCipherIv));
  } catch (const std::exception& e) {
    std::throw_with_nested(EncryptedPrefsError(e.what()));
  }
}

void EncryptedPrefs::SetInt(const std::string& key, int value) {
  PlayerPrefs::Batch batch;
  PlayerPrefs::SetInt(key, value);
  if (!Protected()) {
    PlayerPrefs::Save();
    return;
  }
  SaveEncryption(key, "int", std::to_string(value));
}

void EncryptedPrefs::SetFloat(const std::string& key, float value) {
  PlayerPrefs::Batch batch;
  PlayerPrefs::SetFloat(key, value);
  if (!Protected()) {
    PlayerPrefs::Save();
    return;
  }
  SaveEncryption(key, "float", FloatCheckText(value));
}

void EncryptedPrefs::SetString(const std::string& key, const std::string& value) {
  if (!Protected()) {
    PlayerPrefs::SetString(key, value);
    PlayerPrefs::Save();
    return;
  }
  // Enciphering comes before the first write, so a failure here leaves the old value and its check
  // entries in place.
  std::string c = Encrypt(value);
  PlayerPrefs::Batch batch;
  PlayerPrefs::SetString(key, c);
  SaveEncryption(key, "string", c);
}

bool EncryptedPrefs::SetStringArray(const std::string& key, const std::vector<std::optional<std::string>>& stringArray) {
  // The header is one type byte followed by one length byte per element. For {"ab", "c"} it is 3,
  // 2, 1, Base64 "AwIB", and the packed text is "AwIB|abc".
  std::string header(stringArray.size() + 1, '\0');
  header[0] = static_cast<char>(ArrayType::String);
  Initialize();
  std::string joined;
  for (const auto& element : stringArray) {
    if (!element) {
      Log::Error("Can't save null entries in the string array when setting " + key);
      return false;
    }
    // Mended first, so that broken bytes at the end of one element cannot join the next.
    std::u16string units = ToUtf16(*element);
    size_t length = units.size();
    // A length must fit in one header byte, so 255 units is the limit; a character stored as a
    // surrogate pair uses two of them.
    if (length >= 256) {
      Log::Error("Strings cannot be longer than 255 characters when setting " + key);
      return false;
    }
    header[static_cast<size_t>(idx)] = static_cast<char>(length);
    ++idx;
    joined += ToUtf8(units);
  }
  try {
    SetString(key, PrefsCrypto::Base64Encode(header) + "|" + joined);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool EncryptedPrefs::SetStringArray(const std::string& key, const std::vector<std::string>& stringArray) {
  return SetStringArray(key, std::vector<std::optional<std::string>>(stringArray.begin(), stringArray.end()));
}

int EncryptedPrefs::GetInt(const std::string& key, int defaultValue) {
  int v = PlayerPrefs::GetInt(key, defaultValue);
  if (!Protected()) return v;
  // The check text is rebuilt from the number just read, so a value that no longer matches its
  // digest gives the default.
  return CheckEncryption(key, "int", std::to_string(v)) ? v : defaultValue;
}

float EncryptedPrefs::GetFloat(const std::string& key, float defaultValue) {
  float v = PlayerPrefs::GetFloat(key, defaultValue);
  if (!Protected()) return v;
  return CheckEncryption(key, "float", FloatCheckText(v)) ? v : defaultValue;
}

std::string EncryptedPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  std::string s = PlayerPrefs::GetString(key, defaultValue);
  if (!Protected()) return s;
  // The digest is compared with the cipher text as stored, so deciphering runs only after a match.
  // The default is returned as it is, never deciphered.
  if (CheckEncryption(key, "string", s)) return Decrypt(s);
  return defaultValue;
}

std::vector<std::string> EncryptedPrefs::GetStringArray(const std::string& key) {
  if (!PlayerPrefs::HasKey(key)) return {};
  // Converted to UTF-16 because the header counts lengths in those units. A failed check makes
  // GetString return empty text, which ends below as a missing bar.
  std::u16string t = ToUtf16(GetString(key));
  size_t bar = t.find(u'|');
  // Even the one-byte header of an empty array takes four Base64 characters, so an earlier bar
  // cannot follow a whole header.
  if (bar == std::u16string::npos || bar < 4) {
    Log::Error("Corrupt preference file for " + key);
    return {};
  }
  std::string header;
  try {
    header = PrefsCrypto::Base64Decode(ToUtf8(t.substr(0, bar)));
  } catch (const std::exception& e) {
    std::throw_with_nested(EncryptedPrefsError(e.what()));
  }
  if (header.empty() || header[0] != static_cast<char>(ArrayType::String)) {
    Log::Error(key + " is not a string array");
    return {};
  }
  Initialize();
  size_t n = header.size() - 1;
  std::vector<std::string> result(n);
  size_t pos = bar + 1;
  for (size_t e = 0; e < n; ++e) {
    // Where char is signed, a stored length of 200 would read as -56 without the cast to unsigned.
    size_t length = static_cast<unsigned char>(header[static_cast<size_t>(idx)]);
    ++idx;
    // Lengths that run past the text discard the whole array, including elements already read.
    if (pos + length > t.size()) {
      Log::Error("Corrupt preference file for " + key);
      return {};
    }
    result[e] = ToUtf8(std::u16string_view(t).substr(pos, length));
    pos += length;
  }
  return result;
}

bool EncryptedPrefs::HasKey(const std::string& key) { return PlayerPrefs::HasKey(key); }

void EncryptedPrefs::DeleteKey(const std::string& key) {
  PlayerPrefs::Batch batch;
  PlayerPrefs::DeleteKey(key);
  // The digest and index go with the value, so no check entries stay behind for a deleted key.
  PlayerPrefs::DeleteKey(key + kCheckSuffix);
  PlayerPrefs::DeleteKey(key + kKeyIndexSuffix);
}

// Puts the cursor on the first length byte, after the type byte. Both array methods must call it
// before their loop, or idx would carry on from the previous array and run past the header.
void EncryptedPrefs::Initialize() { idx = 1; }
