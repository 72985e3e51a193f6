#include "armature_async_loader.h"

#include <utility>

#include "engine/CCDirector.h"
#include "engine/CCFileUtils.h"
#include "engine/CCScheduler.h"
#include "engine/CCTextureCache.h"
#include "engine/studio/CCDataReaderHelper.h"
#include "export_loading.h"

namespace cocos2d {
namespace extension {
namespace detail {
namespace {

CCScheduler* scheduler() { return CCDirector::sharedDirector()->getScheduler(); }

// What the texture cache calls back for one sprite sheet's image; it holds
// the loader until then.
class SheetWaiter : public CCObject {
public:
    SheetWaiter(ArmatureAsyncLoader* loader, int request, size_t sheet)
        : m_pLoader(loader), m_request(request), m_sheet(sheet) {
        loader->retain();
    }
    // Dropped uncalled (the texture cache purged meanwhile): the sheet counts
    // as done at the next update, so the progress still ends.
    ~SheetWaiter() override {
        if (!m_bCalled) m_pLoader->sheetDropped(m_request);
        m_pLoader->release();
    }
    void loaded(CCObject* texture) {
        m_bCalled = true;
        m_pLoader->sheetLoaded(m_request, m_sheet, texture);
    }

private:
    ArmatureAsyncLoader* m_pLoader;
    int m_request;
    size_t m_sheet;
    bool m_bCalled = false;
};

void dropCallback(ProgressCallback& callback) {
    CC_SAFE_RELEASE_NULL(callback.target);
    callback.selector = nullptr;
    callback.scriptHandler.reset();
}

}  // namespace

ArmatureAsyncLoader::~ArmatureAsyncLoader() {
    // Only reachable unscheduled, once the last run has ended, or when the
    // scheduler itself goes; the worker is joined either way.
    m_worker.join();
    for (auto& entry : m_requests) dropCallback(entry.second.callback);
}

void ArmatureAsyncLoader::load(const std::string& configFilePath, bool ownSheets, const SpriteSheetInfo& given,
                               ProgressCallback callback) {
    const int id = ++m_nextRequest;
    Request& request = m_requests[id];
    request.configFilePath = configFilePath;
    request.ownSheets = ownSheets;
    request.given = given;
    request.callback = std::move(callback);
    schedule(true);
    if (CCDataReaderHelper::sharedDataReaderHelper()->isConfigFileRead(configFilePath.c_str())) {
        request.alreadyRead = true;
        return;
    }
    const std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(configFilePath.c_str());
    m_waiting.emplace_back(id, std::make_shared<LoadedExport>(configFilePath, fullPath));
    if (!m_bRunning) startRun();
}

void ArmatureAsyncLoader::detach() {
    m_bDetached = true;
    std::map<int, Request> requests;
    requests.swap(m_requests);
    m_waiting.clear();
    for (auto& entry : requests) dropCallback(entry.second.callback);
    if (!m_bRunning) schedule(false);
}

void ArmatureAsyncLoader::schedule(bool on) {
    if (on) {
        scheduler()->scheduleUpdateForTarget(this, 0, false);
    } else {
        scheduler()->unscheduleUpdateForTarget(this);  // may release this object
    }
}

void ArmatureAsyncLoader::startRun() {
    std::vector<std::pair<int, std::shared_ptr<LoadedExport>>> exports;
    exports.swap(m_waiting);
    if (exports.empty()) return;
    m_bRunning = true;
    auto work = [this, exports] {
        for (size_t i = 0; i < exports.size(); ++i) {
            exports[i].second->load();
            m_read.post(Read{exports[i].first, exports[i].second, i + 1 == exports.size()});
        }
    };
    // Without a thread the exports are read here and now, and still handed
    // over by the next update.
    if (!m_worker.start(work)) work();
}

bool ArmatureAsyncLoader::waitForRead(std::chrono::milliseconds limit) {
    return m_bRunning && m_read.waitUntil(limit, [](const std::deque<Read>& queued) { return !queued.empty(); });
}

void ArmatureAsyncLoader::update(float) {
    // A callback may purge the manager, and with it this object's last holder
    // but the scheduler's.
    retain();
    std::vector<int> answered;
    for (auto& entry : m_requests) {
        if (entry.second.alreadyRead) answered.push_back(entry.first);
    }
    for (int id : answered) {
        auto it = m_requests.find(id);
        if (it == m_requests.end()) continue;
        it->second.alreadyRead = false;
        it->second.done = it->second.total - 1;
        stepDone(id);
    }
    std::vector<int> dropped;
    dropped.swap(m_droppedSheets);
    for (int id : dropped) stepDone(id);
    std::deque<Read> reads = m_read.takeAll();
    for (Read& read : reads) {
        if (read.last) {
            m_worker.join();  // it has posted its last export
            m_bRunning = false;
        }
        if (!m_bDetached) exportArrived(read);
    }
    if (!m_bRunning && !m_waiting.empty()) startRun();
    unscheduleWhenIdle();
    release();
}

void ArmatureAsyncLoader::unscheduleWhenIdle() {
    if (!m_bRunning && m_waiting.empty() && m_requests.empty()) schedule(false);
}

void ArmatureAsyncLoader::exportArrived(Read& read) {
    auto it = m_requests.find(read.request);
    if (it == m_requests.end()) return;
    Request& request = it->second;
    if (read.loaded->commit()) {
        if (request.ownSheets) {
            request.sheets = read.loaded->spriteSheets();
        } else if (!request.given.plistPath.empty()) {
            request.sheets.push_back(request.given);
        }
    }
    request.total = 1 + static_cast<int>(request.sheets.size());
    // The images are asked for before the progress goes out, so a callback
    // that purges the manager finds them on their way.
    const int id = read.request;
    const std::vector<SpriteSheetInfo> sheets = request.sheets;
    for (size_t i = 0; i < sheets.size(); ++i) {
        // A sheet without an image takes the one its property list names, at once.
        if (sheets[i].imagePath.empty()) {
            sheetLoaded(id, i, nullptr);
            continue;
        }
        auto* waiter = new SheetWaiter(this, id, i);
        CCTextureCache::sharedTextureCache()->addImageAsync(sheets[i].imagePath.c_str(), waiter,
                                                            callfuncO_selector(SheetWaiter::loaded));
        waiter->release();
    }
    stepDone(id);
}

void ArmatureAsyncLoader::sheetDropped(int id) {
    if (m_bDetached || m_requests.find(id) == m_requests.end()) return;
    m_droppedSheets.push_back(id);
    schedule(true);
}

void ArmatureAsyncLoader::sheetLoaded(int id, size_t sheet, CCObject* texture) {
    auto it = m_requests.find(id);
    if (m_bDetached || it == m_requests.end()) return;
    Request& request = it->second;
    if (sheet < request.sheets.size() && (texture || request.sheets[sheet].imagePath.empty())) {
        // The image is in the texture cache now: the frames take it from there.
        const SpriteSheetInfo& info = request.sheets[sheet];
        CCArmatureDataManager::sharedArmatureDataManager()->addSpriteFrameFromFile(
            info.plistPath.c_str(), info.imagePath.c_str(), request.configFilePath.c_str());
    }
    retain();
    stepDone(id);
    unscheduleWhenIdle();
    release();
}

void ArmatureAsyncLoader::stepDone(int id) {
    auto it = m_requests.find(id);
    if (it == m_requests.end()) return;
    Request& request = it->second;
    ++request.done;
    const float progress = static_cast<float>(request.done) / static_cast<float>(request.total);
    // The call may purge the manager (detaching this object) or ask again, so
    // it works on copies of its own.
    CCObject* target = request.callback.target;
    const SEL_SCHEDULE selector = request.callback.selector;
    CC_SAFE_RETAIN(target);
    CCScriptHandlerRef handler;
    if (request.done >= request.total) {
        handler = std::move(request.callback.scriptHandler);
        dropCallback(request.callback);
        m_requests.erase(it);
    } else {
        handler = request.callback.scriptHandler.reallocated();
    }
    if (target && selector) (target->*selector)(progress);
    if (handler) handler.executeSchedule(progress);
    CC_SAFE_RELEASE(target);
}

}  // namespace detail
}  // namespace extension
}  // namespace cocos2d
