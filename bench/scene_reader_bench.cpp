// A scene editor file of 201 objects read by SceneReader (file read, parse,
// nodes made, components made and set up, textures cached), against
// rapidjson reading and parsing the same file alone. Each object shows a
// sprite; every tenth also carries an attribute file and a controller.
// Headless: the sprites' images need a GL context.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench_support.h"
#include "engine/CCAutoreleasePool.h"
#include "engine/CCDirector.h"
#include "engine/CCEGLView.h"
#include "engine/CCFileUtils.h"
#include "engine/CCImage.h"
#include "engine/CCNode.h"
#include "engine/studio/CCSSceneReader.h"
#include "temp_dir.h"

using namespace cocos2d;

namespace {

struct Bundle {
    Bundle() {
        dir = tmp.path();
        CCEGLView* view = CCEGLView::sharedOpenGLView();
        if (!view->initHeadless(64, 64)) {
            std::fprintf(stderr, "no headless GL context\n");
            std::exit(1);
        }
        CCDirector::sharedDirector()->setOpenGLView(view);
        CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(dir);
        CCFileUtils::sharedFileUtils()->setPopupNotify(false);
        std::vector<unsigned char> rgba(30 * 30 * 4, 200);
        auto* image = new CCImage();
        image->initWithImageData(rgba.data(), static_cast<int>(rgba.size()), CCImage::kFmtRawData, 30, 30, 8);
        image->saveToFile((dir + "/image.png").c_str(), false);
        image->release();
        std::ofstream(dir + "/attrs.json") << R"({"hp": 10, "speed": 2.5, "boss": false, "title": "guard"})";
        writeScene();
    }

    std::string object(int tag, const std::string& children) {
        std::string components =
            R"({"classname": "CCSprite", "name": "body", "fileData": {"path": "image.png", "resourceType": 0}})";
        if (tag % 10 == 0) {
            components += R"(, {"classname": "CCComAttribute", "fileData": {"path": "attrs.json"}})"
                          R"(, {"classname": "CCComController", "name": "brain"})";
        }
        ++objects;
        return "{\"name\": \"o" + std::to_string(tag) + "\", \"tag\": " + std::to_string(tag) +
               ", \"x\": " + std::to_string(tag % 40) + ", \"y\": " + std::to_string(tag % 30) +
               ", \"scaleX\": 1, \"scaleY\": 1, \"rotation\": " + std::to_string(tag % 360) +
               ", \"visible\": true, \"ZOrder\": 0, \"components\": [" + components + "], \"gameobjects\": [" +
               children + "]}";
    }

    // A root of 10 groups, each of 19 objects.
    void writeScene() {
        std::string groups;
        int tag = 1;
        for (int g = 0; g < 10; ++g) {
            std::string children;
            for (int c = 0; c < 19; ++c) children += (children.empty() ? "" : ",") + object(100 + tag++, "");
            groups += (groups.empty() ? "" : ",") + object(10 + g, children);
        }
        std::ofstream(dir + "/scene.json") << "{\"version\": \"1.2.0.0\", \"tag\": 1, \"components\": [], "
                                              "\"gameobjects\": [" +
                                                  groups + "]}";
        ++objects;
    }

    lumira_testing::TempDir tmp;
    std::string dir;
    int objects = 0;
};

Bundle& bundle() {
    static Bundle b;
    return b;
}

void SceneLoad(benchmark::State& state) {
    const bool reference = state.range(0) != 0;
    const std::string path = bundle().dir + "/scene.json";
    for (auto _ : state) {
        if (reference) {
            std::ifstream in(path, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            rapidjson::Document doc;
            doc.Parse(text.c_str(), text.size());
            benchmark::DoNotOptimize(doc.IsObject());
        } else {
            CCNode* root = extension::SceneReader::sharedSceneReader()->createNodeWithSceneFile("scene.json");
            if (!root) {
                state.SkipWithError("the scene did not load");
                break;
            }
            extension::SceneReader::purge();
            CCPoolManager::sharedPoolManager()->pop();
        }
    }
    state.counters["objects"] = bundle().objects;
}
BENCHMARK(SceneLoad)->ArgName("rapidjsonAlone")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bundle();
    bench_support::KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    const double reader = reporter.times["SceneLoad/rapidjsonAlone:0"];
    const double parse = reporter.times["SceneLoad/rapidjsonAlone:1"];
    if (parse > 0) {
        std::printf("a %d-object scene: SceneReader %.0f us, rapidjson parsing the file alone %.0f us (%.1fx)\n",
                    bundle().objects, reader, parse, reader / parse);
    }
    benchmark::Shutdown();
    return 0;
}
