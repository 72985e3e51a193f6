#include "export_pieces.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace cocos2d {
namespace extension {
namespace {

// Names longer than this are cut in console lines.
constexpr size_t kMaxNameInLine = 64;
constexpr float kPi = 3.14159265358979323846f;

}  // namespace

std::string quoted(const std::string& name) {
    if (name.size() <= kMaxNameInLine) {
        return "\"" + name + "\"";
    }
    size_t cut = kMaxNameInLine;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return "\"" + name.substr(0, cut) + "...\"";
}

std::string formatted(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    char buffer[512];
    std::vsnprintf(buffer, sizeof buffer, format, ap);
    va_end(ap);
    return buffer;
}

void ExportPieces::commit(bool loadSheets) const {
    CCArmatureDataManager* manager = CCArmatureDataManager::sharedArmatureDataManager();
    const char* file = info_->filename.c_str();
    for (const auto& armature : armatures_) {
        manager->addArmatureData(armature->name.c_str(), armature.get(), file);
    }
    for (const auto& animation : animations_) {
        manager->addAnimationData(animation->name.c_str(), animation.get(), file);
    }
    for (const auto& texture : textures_) {
        manager->addTextureData(texture->name.c_str(), texture.get(), file);
    }
    if (loadSheets) {
        for (const SpriteSheetInfo& sheet : sheets_) {
            manager->addSpriteFrameFromFile(sheet.plistPath.c_str(), sheet.imagePath.c_str(), file);
        }
    }
}

std::string ExportPieces::problems() const {
    if (problemCount_ == 0) {
        return "";
    }
    if (problemCount_ == 1) {
        return firstProblem_;
    }
    return formatted("%s (and %d more problems)", firstProblem_.c_str(), problemCount_ - 1);
}

void ExportPieces::problem(const std::string& what) {
    if (problemCount_++ == 0) {
        firstProblem_ = what;
    }
}

bool ExportPieces::spend(int pieces) {
    pieces_ += pieces;
    if (pieces_ > CCDataReaderHelper::kMaxPieces) {
        overBudget_ = true;
    }
    return !overBudget_;
}

void ExportPieces::keepBone(BonesRead& read, Retained<CCBoneData> bone, const std::string& armature) {
    if (!read.byName.emplace(bone->name, read.bones.size()).second) {
        problem("armature " + quoted(armature) + ": a second bone " + quoted(bone->name) + " was skipped");
        return;
    }
    read.bones.push_back(std::move(bone));
}

void ExportPieces::keepArmature(Retained<CCArmatureData> armature, const BonesRead& read) {
    for (size_t i : bonesParentsFirst(read, armature->name)) {
        armature->addBoneData(read.bones[i].get());
    }
    armatures_.push_back(std::move(armature));
}

void ExportPieces::keepMovement(CCAnimationData& animation, const Retained<CCMovementData>& movement) {
    if (animation.getMovement(movement->name.c_str())) {
        problem("animation " + quoted(animation.name) + ": a second movement " + quoted(movement->name) +
                " was skipped");
        return;
    }
    animation.addMovement(movement.get());
}

void ExportPieces::keepMovementBone(CCMovementData& movement, const Retained<CCMovementBoneData>& bone) {
    if (movement.getMovementBoneData(bone->name.c_str())) {
        problem("movement " + quoted(movement.name) + ": a second bone " + quoted(bone->name) + " was skipped");
        return;
    }
    movement.addMovementBoneData(bone.get());
}

std::vector<size_t> ExportPieces::bonesParentsFirst(const BonesRead& read, const std::string& armature) {
    const std::vector<Retained<CCBoneData>>& bones = read.bones;
    const std::unordered_map<std::string, size_t>& byName = read.byName;
    enum class State { Unknown, Visiting, Kept, Dropped };
    std::vector<State> state(bones.size(), State::Unknown);
    std::vector<size_t> order;
    for (size_t i = 0; i < bones.size(); ++i) {
        // Walk up from bone i until a root, a bone already settled, a
        // missing parent or a loop; then settle the whole chain.
        std::vector<size_t> chain;
        State outcome = State::Kept;
        std::string why;
        size_t j = i;
        while (true) {
            if (state[j] == State::Kept || state[j] == State::Dropped) {
                outcome = state[j];
                why = "its parent " + quoted(bones[j]->name) + " was skipped";
                break;
            }
            if (state[j] == State::Visiting) {
                outcome = State::Dropped;
                why = "its parents form a loop";
                break;
            }
            state[j] = State::Visiting;
            chain.push_back(j);
            const std::string& parent = bones[j]->parentName;
            if (parent.empty()) {
                break;
            }
            const auto it = byName.find(parent);
            if (it == byName.end()) {
                outcome = State::Dropped;
                why = "it names a missing parent " + quoted(parent);
                break;
            }
            j = it->second;
        }
        for (auto k = chain.rbegin(); k != chain.rend(); ++k) {
            state[*k] = outcome;
            if (outcome == State::Kept) {
                order.push_back(*k);
            } else {
                problem("armature " + quoted(armature) + ": bone " + quoted(bones[*k]->name) + " skipped, " + why);
                why = "its parent " + quoted(bones[*k]->name) + " was skipped";
            }
        }
    }
    return order;
}

void ExportPieces::placeByDurations(CCMovementBoneData& bone) {
    const int count = static_cast<int>(bone.frameList.count());
    long long elapsed = 0;
    for (int i = 0; i < count; ++i) {
        CCFrameData* frame = bone.getFrameData(i);
        frame->frameID = static_cast<int>(elapsed);
        elapsed = std::min<long long>(elapsed + std::max(frame->duration, 0), INT_MAX);
    }
    bone.duration = static_cast<int>(elapsed);
    if (count > 0 && spend()) {
        Retained<CCFrameData> closing = make<CCFrameData>();
        closing->copy(bone.getFrameData(count - 1));
        closing->frameID = bone.duration;
        // Not a keyframe of its own: what the last one raises is raised once.
        closing->strEvent.clear();
        closing->strMovement.clear();
        closing->strSound.clear();
        closing->strSoundEffect.clear();
        bone.addFrameData(closing.get());
    }
}

void ExportPieces::unwrapAngles(CCMovementBoneData& bone) {
    for (int i = static_cast<int>(bone.frameList.count()) - 1; i > 0; --i) {
        CCFrameData* to = bone.getFrameData(i);
        CCFrameData* from = bone.getFrameData(i - 1);
        from->skewX = to->skewX - std::remainder(to->skewX - from->skewX, 2 * kPi);
        from->skewY = to->skewY - std::remainder(to->skewY - from->skewY, 2 * kPi);
    }
}

void ExportPieces::setDurations(CCMovementBoneData& bone) {
    const int count = static_cast<int>(bone.frameList.count());
    for (int i = 0; i < count; ++i) {
        CCFrameData* frame = bone.getFrameData(i);
        const long long end = i + 1 < count ? bone.getFrameData(i + 1)->frameID : bone.duration;
        frame->duration = static_cast<int>(std::max<long long>(0, end - frame->frameID));
    }
}

}  // namespace extension
}  // namespace cocos2d
