// The protected store over the SQLite store: a SetInt with its durable write (per-call median and
// 99th percentile as counters) and a GetString of a 200-byte record.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "game/core/EncryptedPrefs.h"
#include "game/core/ReleaseManager.h"

namespace {
// Each benchmark run builds its own store in a new temporary directory, so no record carries over
// from one run to the next. The backend is process-wide, so only one of these should be alive at a
// time.
class StoreOnDisk {
 public:
  StoreOnDisk() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ufocat-bench-XXXXXX").string();
    // mkdtemp fills in the XXXXXX inside pattern itself, which is why it gets a writable string.
    dir_ = mkdtemp(pattern.data());
    engine::Log::SetStderr(false);
    engine::PlayerPrefs::SetBackend(std::make_unique<engine::SqlitePrefsBackend>(dir_));
    ReleaseManager::UseEncryptedPrefs = true;
  }
  ~StoreOnDisk() {
    // The backend is replaced before its directory is deleted. The error_code overload keeps a
    // failed removal from throwing out of the destructor.
    engine::PlayerPrefs::SetBackend(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

 private:
  std::string dir_;
};

void ProtectedSetIntDurable(benchmark::State& state) {
  StoreOnDisk store;
  std::vector<double> micros;
  micros.reserve(static_cast<size_t>(state.max_iterations));
  int balance = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    // The value changes on every call, so no write repeats what is already stored.
    EncryptedPrefs::SetInt("prefs_weeners", ++balance);
    auto t1 = std::chrono::steady_clock::now();
    micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  std::sort(micros.begin(), micros.end());
  // With the 20,000 samples fixed below, these are the sorted entries 10,000 and 19,800.
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
  state.counters["max_us"] = micros.back();
}
BENCHMARK(ProtectedSetIntDurable)->Iterations(20000)->Unit(benchmark::kMicrosecond);

void ProtectedGetString200(benchmark::State& state) {
  StoreOnDisk store;
  std::string record = R"({"buyableId":2,"BuyableType":0,"ProductType":1,"holding":1,"price":1500.0,"description":")";
  // The opening is 89 characters, so 109 fillers and the two closing ones make exactly 200. An
  // opening longer than 198 would wrap the unsigned subtraction.
  record += std::string(200 - record.size() - 2, 'x') + "\"}";
  EncryptedPrefs::SetString("watermelon_ship", record);
  for (auto _ : state) {
    std::string read = EncryptedPrefs::GetString("watermelon_ship");
    benchmark::DoNotOptimize(read);
  }
  state.counters["bytes"] = static_cast<double>(record.size());
}
BENCHMARK(ProtectedGetString200)->Unit(benchmark::kMicrosecond);
}  // namespace
