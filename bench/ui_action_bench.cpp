// A UI animation of 100 nodes (each moving, scaling and turning through 5
// keyframes, eased, in a loop) stepped per frame, against the same engine
// actions run on the same nodes directly by the action manager:
//   UIAction       the scheduler's tick: the action manager steps every
//                  node's action, then the animation checks for its end
//   EngineActions  the same tick with the same actions built by hand (a
//                  repeat-forever spawn of sequences per node)
// No drawing: nodes only.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/CCActionEase.h"
#include "engine/CCActionInterval.h"
#include "engine/CCArray.h"
#include "engine/CCAutoreleasePool.h"
#include "engine/CCDirector.h"
#include "engine/CCNode.h"
#include "engine/CCScheduler.h"
#include "engine/studio/CCActionManagerEx.h"
#include "engine/studio/CCActionNode.h"
#include "engine/studio/CCActionObject.h"
#include "bench_support.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

constexpr int kNodes = 100;
constexpr float kStep = 1.0f / 30;
constexpr float kUnit = 0.1f;
const int kFrames[] = {0, 8, 16, 24, 32};

std::string animationText() {
    std::string nodes;
    for (int n = 0; n < kNodes; ++n) {
        std::string frames;
        for (int k = 0; k < 5; ++k) {
            if (!frames.empty()) frames += ",";
            frames += "{\"frameid\":" + std::to_string(kFrames[k]) + ",\"tweenType\":" + std::to_string(k % 2 ? 3 : 0) +
                      ",\"positionx\":" + std::to_string(10 * n + 20 * k) + ",\"positiony\":" + std::to_string(5 * k) +
                      ",\"scalex\":" + std::to_string(1 + 0.1 * k) +
                      ",\"scaley\":1,\"rotation\":" + std::to_string(15 * k) + "}";
        }
        if (!nodes.empty()) nodes += ",";
        nodes += "{\"ActionTag\":" + std::to_string(n + 1) + ",\"actionframelist\":[" + frames + "]}";
    }
    return "{\"actionlist\":[{\"name\":\"march\",\"loop\":true,\"unittime\":0.1,\"actionnodelist\":[" + nodes + "]}]}";
}

// The same actions by hand: per kind a jump to the first keyframe, then one
// action per later keyframe, sine in and out on every other one.
CCAction* byHand(int n) {
    CCArray kinds;
    for (int kind = 0; kind < 3; ++kind) {
        CCArray steps;
        for (int k = 0; k < 5; ++k) {
            const float duration = k == 0 ? 0 : (kFrames[k] - kFrames[k - 1]) * kUnit;
            CCActionInterval* action = nullptr;
            if (kind == 0) action = CCMoveTo::create(duration, CCPoint(10.0f * n + 20.0f * k, 5.0f * k));
            if (kind == 1) action = CCScaleTo::create(duration, 1 + 0.1f * k, 1);
            if (kind == 2) action = CCRotateTo::create(duration, 15.0f * k);
            if (k % 2) action = CCEaseSineInOut::create(action);
            steps.addObject(action);
        }
        kinds.addObject(CCSequence::create(&steps));
    }
    return CCRepeatForever::create(CCSpawn::create(&kinds));
}

struct World {
    World() {
        root = CCNode::create();
        root->retain();
        for (int i = 0; i < kNodes; ++i) {
            CCNode* node = CCNode::create();
            root->addChild(node);
            animated.push_back(node);
            CCNode* twin = CCNode::create();
            root->addChild(twin);
            twins.push_back(twin);
        }
        root->onEnter();  // running: the action manager steps their actions
        const std::string text = animationText();
        doc.Parse(text.c_str());
        ActionManager::shareManager()->initWithDictionary("bench.json", doc, nullptr);
        action = ActionManager::shareManager()->getActionByName("bench.json", "march");
        CCArray* list = action->getActionNodeList();
        for (unsigned int i = 0; i < list->count(); ++i) {
            static_cast<ActionNode*>(list->objectAtIndex(i))->setObject(animated[i]);
        }
        CCPoolManager::sharedPoolManager()->pop();
    }
    ~World() {
        ActionManager::purgeActionManager();
        root->onExit();
        root->release();
    }

    CCNode* root = nullptr;
    std::vector<CCNode*> animated;
    std::vector<CCNode*> twins;
    rapidjson::Document doc;
    ActionObject* action = nullptr;
};

World& world() {
    static World w;
    return w;
}

void UIAction(benchmark::State& state) {
    World& w = world();
    CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
    w.action->play();
    for (auto _ : state) {
        scheduler->update(kStep);
    }
    w.action->stop();
}

void EngineActions(benchmark::State& state) {
    World& w = world();
    CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
    for (int i = 0; i < kNodes; ++i) w.twins[static_cast<size_t>(i)]->runAction(byHand(i));
    for (auto _ : state) {
        scheduler->update(kStep);
    }
    for (CCNode* twin : w.twins) twin->stopAllActions();
}

BENCHMARK(UIAction)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(EngineActions)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench_support::KeepingReporter reporter(bench_support::KeepingReporter::Key::Function,
                                            bench_support::KeepingReporter::Clock::Cpu);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    const auto ui = reporter.times.find("UIAction");
    const auto engine = reporter.times.find("EngineActions");
    if (ui != reporter.times.end() && engine != reporter.times.end() && engine->second > 0) {
        std::printf("a UI action of 100 nodes: %.1f us per frame; the same actions run by hand %.1f us: %.2fx\n",
                    ui->second, engine->second, ui->second / engine->second);
    }
    benchmark::Shutdown();
    return 0;
}
