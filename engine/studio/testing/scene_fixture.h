// Test-only: a small scene in the scene editor's format, written into a
// folder with what it names: a sprite image, the Lumi armature export, a
// particle list, an attribute file and a sound. Used by the reader's tests,
// the bindings' tests and the benchmark.
#pragma once

#include <string>
#include <vector>

#include "audio_fixtures.h"
#include "temp_dir.h"
#include "tmx_fixture.h"

namespace studio_testing {

inline std::string studioFixtureDir() { return std::string(LUMIRA_SOURCE_DIR) + "/engine/studio/tests/fixtures"; }

// One object of the scene as the tests check it.
struct SceneObject {
    int tag;
    int parentTag;  // -1: the root
    float x, y, scaleX, scaleY, rotation;
    bool visible;
    int zOrder;
};

// The objects of writeScene's scene.
inline const std::vector<SceneObject>& sceneObjects() {
    static const std::vector<SceneObject> objects = {
        {1, -1, 0, 0, 1, 1, 0, true, 0},
        {10, 1, 100, 50, 2, 0.5f, 30, true, 1},
        {11, 1, 20, 200, 1, 1, -45, true, 2},
        {12, 1, 60, 60, 1.5f, 1.5f, 0, true, 0},
        {20, 10, 5, 6, 1, 1, 90, false, 3},
        {13, 1, 0, 0, 1, 1, 0, true, 0},
        {14, 1, 0, 0, 1, 1, 0, true, 5},
    };
    return objects;
}

// A particle list of 8 one-second particles drawn with ball.png.
inline std::string particleList() {
    const char* numbers[][2] = {
        {"maxParticles", "8"}, {"angle", "90"}, {"duration", "-1"}, {"blendFuncSource", "1"},
        {"blendFuncDestination", "771"}, {"startColorRed", "1"}, {"startColorGreen", "1"}, {"startColorBlue", "1"},
        {"startColorAlpha", "1"}, {"finishColorRed", "1"}, {"finishColorGreen", "1"}, {"finishColorBlue", "1"},
        {"finishColorAlpha", "1"}, {"startParticleSize", "2"}, {"finishParticleSize", "-1"},
        {"emitterType", "0"}, {"particleLifespan", "1"}, {"angleVariance", "0"}, {"speed", "0"},
        {"startColorVarianceRed", "0"}, {"startColorVarianceGreen", "0"}, {"startColorVarianceBlue", "0"},
        {"startColorVarianceAlpha", "0"}, {"finishColorVarianceRed", "0"}, {"finishColorVarianceGreen", "0"},
        {"finishColorVarianceBlue", "0"}, {"finishColorVarianceAlpha", "0"}, {"startParticleSizeVariance", "0"},
        {"finishParticleSizeVariance", "0"}, {"sourcePositionx", "0"}, {"sourcePositiony", "0"},
        {"sourcePositionVariancex", "0"}, {"sourcePositionVariancey", "0"}, {"rotationStart", "0"},
        {"rotationStartVariance", "0"}, {"rotationEnd", "0"}, {"rotationEndVariance", "0"}, {"gravityx", "0"},
        {"gravityy", "0"}, {"speedVariance", "0"}, {"radialAcceleration", "0"}, {"radialAccelVariance", "0"},
        {"tangentialAcceleration", "0"}, {"tangentialAccelVariance", "0"}, {"particleLifespanVariance", "0"},
    };
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
    for (const auto& entry : numbers) {
        text += std::string("<key>") + entry[0] + "</key><real>" + entry[1] + "</real>\n";
    }
    return text + "<key>textureFileName</key><string>ball.png</string>\n</dict></plist>\n";
}

// Writes scene.json and its files into dir; returns the scene's path.
inline std::string writeScene(const lumira_testing::TempDir& dir) {
    const std::string fixtures = studioFixtureDir();
    dir.write("ball.png", lumira_testing::readFile(fixtures + "/layouts/images/ball.png"));
    for (const char* name : {"Lumi.ExportJson", "Lumi0.plist", "Lumi0.png"}) {
        dir.write(std::string("armature/") + name, lumira_testing::readFile(fixtures + "/armature/" + name));
    }
    dir.write("sparks.plist", particleList());
    dir.write("hero.json", R"({"hp": 12, "speed": 1.5, "boss": true, "title": "Knight", "gear": {"sword": 1}})");
    dir.write("hit.wav", audio_testing::wav(audio_testing::sine(440, 0.1, 22050, 1), 1, 22050));
    dir.write("maps/field.tmx", engine_testing::tmxMap("orthogonal", 2, 2, 8, 8,
                                                       engine_testing::tmxTileset() +
                                                           engine_testing::tmxLayer("ground", 2, 2, {1, 2, 3, 4})));
    engine_testing::writeTilesetPng(dir / "maps/tiles.png");
    dir.write("ui/texts.json", lumira_testing::readFile(fixtures + "/layouts/texts.json"));
    for (const char* image : {"btn_normal.png", "digits.png"}) {
        dir.write(std::string("ui/images/") + image, lumira_testing::readFile(fixtures + "/layouts/images/" + image));
    }
    return dir.write("scene.json", R"({
  "version": "1.2.0.0", "name": "stage", "tag": 1,
  "components": [],
  "gameobjects": [
    {"name": "hero", "tag": 10, "x": 100, "y": 50, "scaleX": 2, "scaleY": 0.5, "rotation": 30, "ZOrder": 1,
     "components": [
       {"classname": "CCSprite", "name": "body", "fileData": {"path": "ball.png", "resourceType": 0}},
       {"classname": "CCComAttribute", "fileData": {"path": "hero.json", "resourceType": 0}},
       {"classname": "CCComAudio", "name": "hit", "loop": true, "fileData": {"path": "hit.wav"}}
     ],
     "gameobjects": [
       {"tag": 20, "x": 5, "y": 6, "rotation": 90, "visible": false, "ZOrder": 3,
        "components": [{"classname": "CCComController", "name": "brain"}]}
     ]},
    {"name": "lumi", "tag": 11, "x": 20, "y": 200, "rotation": -45, "ZOrder": 2,
     "components": [{"classname": "CCArmature", "fileData": {"path": "armature/Lumi.ExportJson"}}]},
    {"name": "sparks", "tag": 12, "x": 60, "y": 60, "scaleX": 1.5, "scaleY": 1.5,
     "components": [{"classname": "CCParticleSystemQuad", "fileData": {"path": "sparks.plist"}}]},
    {"name": "field", "tag": 13,
     "components": [{"classname": "CCTMXTiledMap", "fileData": {"path": "maps/field.tmx"}}]},
    {"name": "hud", "tag": 14, "ZOrder": 5,
     "components": [{"classname": "GUIComponent", "fileData": {"path": "ui/texts.json"}}]}
  ]
})");
}

}  // namespace studio_testing
