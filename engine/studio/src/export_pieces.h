// What the armature export readers (JSON and XML) share: the pieces one read
// makes, kept apart until the whole export is accepted, the count of pieces
// against the limit, the problems met on the way, and the steps that turn
// keyframes into the data model's form.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/studio/CCArmatureDataManager.h"
#include "engine/studio/CCDataReaderHelper.h"
#include "engine/studio/CCDatas.h"

namespace cocos2d {
namespace extension {

// Holds one reference of an engine object made with new.
template <typename T>
class Retained {
public:
    Retained() = default;
    explicit Retained(T* adopted) : p_(adopted) {}
    Retained(Retained&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
    Retained& operator=(Retained&& other) noexcept {
        std::swap(p_, other.p_);
        return *this;
    }
    Retained(const Retained&) = delete;
    Retained& operator=(const Retained&) = delete;
    ~Retained() {
        if (p_) {
            p_->release();
        }
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

template <typename T>
Retained<T> make() {
    return Retained<T>(new T());
}

// The name in double quotes, cut at a character boundary when long.
std::string quoted(const std::string& name);
std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

// One read of an export: the readers add to these lists, and the manager gets
// them only through commit, so a refused export hands nothing over.
class ExportPieces {
public:
    ExportPieces(DataInfo* info, float positionScale) : info_(info), scale_(positionScale) {}
    virtual ~ExportPieces() = default;
    ExportPieces(const ExportPieces&) = delete;
    ExportPieces& operator=(const ExportPieces&) = delete;

    // The sprite sheets go to the manager too when loadSheets says so.
    void commit(bool loadSheets) const;
    const std::vector<SpriteSheetInfo>& sheets() const { return sheets_; }
    // The first problem and how many followed it, or empty.
    std::string problems() const;
    bool overBudget() const { return overBudget_; }

protected:
    void problem(const std::string& what);
    // Counts pieces against the limit; false once it is passed.
    bool spend(int pieces = 1);

    // The bones of one armature as a reader meets them.
    struct BonesRead {
        std::vector<Retained<CCBoneData>> bones;
        std::unordered_map<std::string, size_t> byName;
    };
    // Keeps a bone; a second bone of a name is skipped.
    void keepBone(BonesRead& read, Retained<CCBoneData> bone, const std::string& armature);
    // The armature joins the pieces with the bones whose parents all exist,
    // every parent before its children, otherwise in the export's order.
    // Bones with a missing parent, below a skipped bone or in a loop of
    // parents are left out.
    void keepArmature(Retained<CCArmatureData> armature, const BonesRead& read);
    // A second movement of an animation, or bone of a movement, is skipped.
    void keepMovement(CCAnimationData& animation, const Retained<CCMovementData>& movement);
    void keepMovementBone(CCMovementData& movement, const Retained<CCMovementBoneData>& bone);
    // Keyframes given by their lengths: each starts where the ones before it
    // end, the bone lasts as long as all of them, and a closing keyframe (a
    // copy of the last) stands where the last one ends.
    void placeByDurations(CCMovementBoneData& bone);
    // Moves each keyframe's angles by whole turns to within half a turn of
    // the next one's, so every tween takes the short way round.
    static void unwrapAngles(CCMovementBoneData& bone);
    // Each keyframe lasts until the next starts; the last until the bone's end.
    static void setDurations(CCMovementBoneData& bone);

    DataInfo* info_;
    const float scale_;
    std::vector<Retained<CCArmatureData>> armatures_;
    std::vector<Retained<CCAnimationData>> animations_;
    std::vector<Retained<CCTextureData>> textures_;
    std::vector<SpriteSheetInfo> sheets_;

private:
    std::vector<size_t> bonesParentsFirst(const BonesRead& read, const std::string& armature);

    int pieces_ = 0;
    bool overBudget_ = false;
    int problemCount_ = 0;
    std::string firstProblem_;
};

}  // namespace extension
}  // namespace cocos2d
