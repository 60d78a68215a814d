#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class GameObject;

// Position, rotation (three angles in degrees) and scale relative to the parent.
// The world transform is 2D: rotation about z, and a rotation of 180 degrees
// about x or y mirrors the object like a negative scale would.
class Transform {
public:
    Vec3 localPosition{0, 0, 0};
    Vec3 localEulerAngles{0, 0, 0};
    Vec3 localScale{1, 1, 1};

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;

    Affine2 LocalMatrix() const;
    Affine2 WorldMatrix() const;
    Vec3 position() const;                 // world position (z adds up)
    void SetPosition(Vec3 world);
    float rotationZ() const;               // world angle about the view axis
    void SetRotationZ(float worldDegrees);
    Vec2 lossyScale() const;
    Vec2 up() const;                       // rotated local y axis, in world space
    Vec2 right() const;
    Vec2 TransformPoint(Vec2 local) const { return WorldMatrix().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return WorldMatrix().Inverse().Apply(world); }

    // Drawing between two steps of the game. The pose an object had as the
    // latest step began is kept; a frame drawn a fraction of the way from
    // that step to the next shows the object as far between the two poses.
    // Objects made during the step, and jumps no motion makes (more than
    // MAX_DRAWN_JUMP units, a quarter turn, a flip) are drawn where they are.
    // Game code never reads these: they are for the picture only.
    static constexpr float MAX_DRAWN_JUMP = 2.0f;
    Affine2 DrawnWorldMatrix() const;
    Vec3 DrawnPosition() const;
    float DrawnRotationZ() const;
    // A placement, not a motion: drawn where it is until the next step.
    void SnapDrawnPose();
    // Moves the kept pose along with a jump that should still look like
    // smooth motion (a tile of a repeating row coming round).
    void CarryDrawnPose(Vec3 by) { pastPosition_ += by; }

    // The Runtime keeps every pose as a step begins, and says where the
    // frame it draws lies between the last two steps (0: the step before, 1: the latest).
    void KeepPose(uint64_t step);
    static void SetDrawing(uint64_t step, float alpha);
    static float drawingAlpha();

    // The local pose as drawn (interface widgets are laid out from it).
    struct Pose { Vec3 position, eulerAngles, scale; };
    Pose DrawnLocalPose() const;

private:
    friend class GameObject;
    Affine2 DrawnLocalMatrix() const;
    GameObject* owner_ = nullptr;
    Vec3 pastPosition_{0, 0, 0};
    Vec3 pastEulerAngles_{0, 0, 0};
    Vec3 pastScale_{1, 1, 1};
    uint64_t pastStep_ = 0;  // the step whose start the kept pose is from; 0: none
};

class GameObject {
public:
    explicit GameObject(std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // Creates an object in the current scene (or as a child of `parent`).
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    // First active object with this name, or with this path ("A/B/C": A a root object).
    static GameObject* Find(std::string_view nameOrPath);
    // Like Find, but also inactive objects.
    static GameObject* FindIncludingInactive(std::string_view nameOrPath);
    static std::vector<GameObject*> FindAllWithTag(std::string_view tag);
    // Destroyed at the end of the frame.
    static void Destroy(GameObject* object);

    std::string name;
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }

    bool activeSelf() const { return active_; }
    // Kept from the last call until this object or one above it is switched
    // on or off or changes parent.
    bool activeInHierarchy() const;
    void SetActive(bool active);

    GameObject* parent() const { return parent_; }
    GameObject& root();
    void SetParent(GameObject* parent, bool keepWorldPosition = false);
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* FindChild(std::string_view nameOrPath) const;  // path below this object
    std::string Path() const;

    // Survives the change of scene.
    void MakePersistent();
    bool persistent() const;
    bool destroyed() const { return destroyed_; }
    int scene() const { return scene_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : children_)
            if (auto* t = child->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto* child : children_) child->GetComponentsInChildren(out);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Changes whenever any object changes parent, gains a component or is
    // destroyed: a lookup up or down the hierarchy (the interface groups
    // above a control) may keep its answer until it does.
    static uint64_t shapeVersion() { return shapeVersion_; }

private:
    friend class Runtime;
    void Attach(std::unique_ptr<Component> component);
    void RefreshActive(bool wasActive);
    void ForgetActiveInHierarchy();
    static inline uint64_t shapeVersion_ = 0;

    Transform transform_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    bool destroyed_ = false;
    bool persistent_ = false;
    mutable bool activeKnown_ = false;  // activeInHierarchy_ holds the answer
    mutable bool activeInHierarchy_ = true;
    int scene_ = -1;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
