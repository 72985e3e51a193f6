// Costs of the engine core's hot paths: reading through the decrypting
// reader, property lists, the scheduler tick and the autorelease drain.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "crypto/xxtea.h"
#include "engine/CCAutoreleasePool.h"
#include "engine/CCDictionary.h"
#include "engine/CCFileCrypto.h"
#include "engine/CCFileUtils.h"
#include "engine/CCScheduler.h"
#include "temp_dir.h"
#include "xxtea_encrypt.h"

using namespace cocos2d;

namespace {

// A scratch directory removed at exit.
std::string benchDir() {
    static const lumira_testing::TempDir dir;
    return dir.path();
}

void writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream(benchDir() + "/" + name, std::ios::binary) << bytes;
}

void setUp() {
    CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(benchDir());
    CCFileCrypto::sharedFileCrypto()->setXXTEAKeyAndSign(crypto::configuredKey(), 6, crypto::configuredSign(), 4);
}

void BM_ReadPlain(benchmark::State& state) {
    setUp();
    writeFile("plain.bin", std::string(static_cast<size_t>(state.range(0)), 'p'));
    for (auto _ : state) {
        unsigned long size = 0;
        std::unique_ptr<unsigned char[]> data(CCFileCrypto::sharedFileCrypto()->getFileData("plain.bin", "rb", &size));
        benchmark::DoNotOptimize(data.get());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadPlain)->Arg(4 << 10)->Arg(256 << 10);

void BM_ReadEncrypted(benchmark::State& state) {
    setUp();
    writeFile("enc.bin", crypto_testing::encryptConfigured(std::string(static_cast<size_t>(state.range(0)), 'e')));
    for (auto _ : state) {
        unsigned long size = 0;
        std::unique_ptr<unsigned char[]> data(CCFileCrypto::sharedFileCrypto()->getFileData("enc.bin", "rb", &size));
        benchmark::DoNotOptimize(data.get());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadEncrypted)->Arg(4 << 10)->Arg(256 << 10);

void BM_PlistDictionary(benchmark::State& state) {
    setUp();
    std::string plist = "<plist><dict>";
    for (int i = 0; i < state.range(0); ++i) {
        plist += "<key>k" + std::to_string(i) +
                 "</key><dict><key>DesignWidth</key><integer>640</integer>"
                 "<key>Name</key><string>value</string></dict>";
    }
    plist += "</dict></plist>";
    writeFile("settings.plist", plist);
    for (auto _ : state) {
        CCDictionary* dict = CCDictionary::createWithContentsOfFileThreadSafe("settings.plist");
        benchmark::DoNotOptimize(dict);
        dict->release();
    }
}
BENCHMARK(BM_PlistDictionary)->Arg(10)->Arg(1000);

class Ticker : public CCObject {
public:
    void update(float dt) override { total += dt; }
    float total = 0;
};

void BM_SchedulerTick(benchmark::State& state) {
    CCScheduler* scheduler = new CCScheduler();
    std::vector<Ticker*> targets;
    for (int i = 0; i < state.range(0); ++i) {
        targets.push_back(new Ticker());
        scheduler->scheduleUpdateForTarget(targets.back(), i % 3 - 1, false);
    }
    for (auto _ : state) {
        scheduler->update(1.0f / 60);
    }
    scheduler->release();
    for (Ticker* t : targets) {
        t->release();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SchedulerTick)->Arg(10)->Arg(1000);

void BM_AutoreleaseDrain(benchmark::State& state) {
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i) {
            (new CCObject())->autorelease();
        }
        CCPoolManager::sharedPoolManager()->pop();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AutoreleaseDrain)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
