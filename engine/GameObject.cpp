/*
 * Keeps the tree of game objects and answers where each one stands, how it is drawn between two
 * steps and whether it is active. World values are not stored: each call works them out by walking
 * up the parents. The Drawn functions blend the pose saved by KeepPose with the present one, using
 * the step and fraction last given to SetDrawing, which all transforms share. The active answer is
 * cached, so a switch or a change of parent notes the old answer, forgets it down the subtree,
 * then has the Runtime update the components if it changed.
 */
#include "engine/GameObject.h"

#include <algorithm>
#include <cmath>

#include "engine/Runtime.h"

namespace engine {

// ---------- Transform ----------

Transform* Transform::parent() const {
    return owner_->parent() ? &owner_->parent()->transform() : nullptr;
}

namespace {
Affine2 PoseMatrix(Vec3 position, Vec3 euler, Vec3 scale);
}

Affine2 Transform::LocalMatrix() const { return PoseMatrix(localPosition, localEulerAngles, localScale); }

Affine2 Transform::WorldMatrix() const {
    Affine2 m = LocalMatrix();
    // Parents go on the left, so a point passes through the object's own pose first and the
    // outermost parent's last.
    for (Transform* p = parent(); p; p = p->parent()) m = p->LocalMatrix() * m;
    return m;
}

Vec3 Transform::position() const {
    float z = localPosition.z;
    for (Transform* p = parent(); p; p = p->parent()) z += p->localPosition.z;
    Vec2 xy = parent() ? parent()->WorldMatrix().Apply(localPosition.xy()) : localPosition.xy();
    return {xy, z};
}

void Transform::SetPosition(Vec3 world) {
    Transform* p = parent();
    if (!p) { localPosition = world; return; }
    // Undoes position(): xy goes back through the parent's whole matrix, z only by subtraction
    // because depths add up unscaled. With a parent at z 3, a world z of 5 is stored as 2.
    Vec2 local = p->WorldMatrix().Inverse().Apply(world.xy());
    localPosition = {local, world.z - p->position().z};
}

float Transform::rotationZ() const {
    float r = localEulerAngles.z;
    for (Transform* p = parent(); p; p = p->parent()) r += p->localEulerAngles.z;
    return r;
}

void Transform::SetRotationZ(float worldDegrees) {
    localEulerAngles.z = worldDegrees - (parent() ? parent()->rotationZ() : 0.0f);
}

Vec2 Transform::lossyScale() const {
    Affine2 m = WorldMatrix();
    return {std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d)};
}

// ---------- drawn pose ----------

namespace {
uint64_t g_drawnStep = 0;
float g_drawnAlpha = 1;

Affine2 PoseMatrix(Vec3 position, Vec3 euler, Vec3 scale) {
    // An angle of 180 about y gives a cosine of -1, so a scale x of 2 acts as -2; an angle of 0
    // leaves it unchanged. The x angle does the same to scale y.
    float mirrorX = std::cos(euler.y * DEG2RAD);
    float mirrorY = std::cos(euler.x * DEG2RAD);
    return Affine2::TRS(position.xy(), euler.z, {scale.x * mirrorX, scale.y * mirrorY});
}
}  // namespace

void Transform::SetDrawing(uint64_t step, float alpha) {
    g_drawnStep = step;
    g_drawnAlpha = std::clamp(alpha, 0.0f, 1.0f);
}
float Transform::drawingAlpha() { return g_drawnAlpha; }

// `step` must be the number SetDrawing is given for the frames that follow, or the kept pose is
// ignored; 0 means none is kept.
void Transform::KeepPose(uint64_t step) {
    pastPosition_ = localPosition;
    pastEulerAngles_ = localEulerAngles;
    pastScale_ = localScale;
    pastStep_ = step;
}

void Transform::SnapDrawnPose() { pastStep_ = 0; }

Transform::Pose Transform::DrawnLocalPose() const {
    Pose now{localPosition, localEulerAngles, localScale};
    const float t = g_drawnAlpha;
    // A pose kept for another step is stale, so the object is drawn where it is now.
    if (t >= 1 || pastStep_ == 0 || pastStep_ != g_drawnStep) return now;
    Vec3 move = localPosition - pastPosition_;
    // The short way round: from 350 to 10 the difference is -340, which becomes 20. At t = 0.25
    // the angle drawn is 10 - 20 * 0.75 = -5, the same as 355.
    float turn = std::remainder(localEulerAngles.z - pastEulerAngles_.z, 360.0f);
    bool flipped = localEulerAngles.x != pastEulerAngles_.x || localEulerAngles.y != pastEulerAngles_.y ||
                   (localScale.x < 0) != (pastScale_.x < 0) || (localScale.y < 0) != (pastScale_.y < 0);
    // The limits are local and apply to x and y separately; exactly 90 degrees or 2 units is still
    // blended.
    if (flipped || std::fabs(turn) > 90 || std::fabs(move.x) > MAX_DRAWN_JUMP || std::fabs(move.y) > MAX_DRAWN_JUMP)
        return now;
    // Moving back from the latest pose keeps it exact at t = 1.
    return {localPosition - move * (1 - t),
            {localEulerAngles.x, localEulerAngles.y, localEulerAngles.z - turn * (1 - t)},
            Lerp(pastScale_, localScale, t)};
}

Affine2 Transform::DrawnLocalMatrix() const {
    Pose p = DrawnLocalPose();
    return PoseMatrix(p.position, p.eulerAngles, p.scale);
}

Affine2 Transform::DrawnWorldMatrix() const {
    if (g_drawnAlpha >= 1) return WorldMatrix();
    Affine2 m = DrawnLocalMatrix();
    // Each parent is blended by itself before multiplying, so a child follows its parent's drawn
    // pose, not its latest one.
    for (Transform* p = parent(); p; p = p->parent()) m = p->DrawnLocalMatrix() * m;
    return m;
}

Vec3 Transform::DrawnPosition() const {
    if (g_drawnAlpha >= 1) return position();
    Vec3 local = DrawnLocalPose().position;
    float z = local.z;
    for (Transform* p = parent(); p; p = p->parent()) z += p->DrawnLocalPose().position.z;
    Vec2 xy = parent() ? parent()->DrawnWorldMatrix().Apply(local.xy()) : local.xy();
    return {xy, z};
}

float Transform::DrawnRotationZ() const {
    if (g_drawnAlpha >= 1) return rotationZ();
    float r = DrawnLocalPose().eulerAngles.z;
    for (Transform* p = parent(); p; p = p->parent()) r += p->DrawnLocalPose().eulerAngles.z;
    return r;
}

Vec2 Transform::up() const { return WorldMatrix().ApplyVector({0, 1}).Normalized(); }
Vec2 Transform::right() const { return WorldMatrix().ApplyVector({1, 0}).Normalized(); }

// ---------- GameObject ----------

GameObject::GameObject(std::string name_) : name(std::move(name_)) { transform_.owner_ = this; }
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    return Runtime::Current().CreateObject(std::move(name), parent);
}

namespace {
// The names of a path ("A/B/C") one at a time, empty parts skipped; walked in
// place so that finding an object allocates nothing.
struct PathParts {
    std::string_view rest;
    bool Next(std::string_view& part) {
        while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
        if (rest.empty()) return false;
        size_t slash = std::min(rest.find('/'), rest.size());
        part = rest.substr(0, slash);
        rest.remove_prefix(slash);
        return true;
    }
};

// Only a leading slash demands a root object; otherwise the first name may match at any depth. If
// the names below it are not found, the search goes on with the next object of the first name.
GameObject* FindImpl(std::string_view path, bool activeOnly) {
    bool rootOnly = !path.empty() && path.front() == '/';
    PathParts parts{path};
    std::string_view first;
    if (!parts.Next(first) || !Runtime::Exists()) return nullptr;
    for (auto& object : Runtime::Current().objects()) {
        GameObject* o = object.get();
        if (o->destroyed() || o->name != first) continue;
        if (rootOnly && o->parent()) continue;
        PathParts below = parts;
        for (std::string_view part; o && below.Next(part);) {
            GameObject* next = nullptr;
            for (auto* child : o->children())
                if (child->name == part && !child->destroyed()) { next = child; break; }
            o = next;
        }
        if (o && (!activeOnly || o->activeInHierarchy())) return o;
    }
    return nullptr;
}
}  // namespace

GameObject* GameObject::Find(std::string_view path) { return FindImpl(path, true); }
GameObject* GameObject::FindIncludingInactive(std::string_view path) { return FindImpl(path, false); }

std::vector<GameObject*> GameObject::FindAllWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    for (auto& o : Runtime::Current().objects())
        if (!o->destroyed() && o->tag() == tag && o->activeInHierarchy()) found.push_back(o.get());
    return found;
}

void GameObject::Destroy(GameObject* object) {
    if (object) Runtime::Current().DestroyAtEndOfFrame(object);
}

bool GameObject::activeInHierarchy() const {
    if (!activeKnown_) {
        // An object that is itself off answers false without asking its parent, and that stays
        // right whatever changes above it.
        activeInHierarchy_ = active_ && (!parent_ || parent_->activeInHierarchy());
        activeKnown_ = true;
    }
    return activeInHierarchy_;
}

// An object whose answer is forgotten has its whole subtree forgotten too
// (an answer below is only ever worked out from the ones above), so the walk
// stops there.
void GameObject::ForgetActiveInHierarchy() {
    if (!activeKnown_) return;
    activeKnown_ = false;
    for (GameObject* child : children_) child->ForgetActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (active_ == active) return;
    // Read before the switch, because RefreshActive compares it with the new answer; under an
    // inactive parent both are false and no component is told.
    bool was = activeInHierarchy();
    active_ = active;
    ForgetActiveInHierarchy();
    RefreshActive(was);
}

namespace {
// Tells every component of the subtree whose effective state changed; the
// walk recurses rather than allocating, since pooled effects switch often.
void RefreshTree(GameObject& o) {
    // Indexes and a fresh size each time keep the loop valid if a component's update adds to the
    // list.
    for (size_t i = 0; i < o.components().size(); ++i) Runtime::Current().UpdateComponentState(o.components()[i].get());
    // A child switched off itself was inactive before and after, so its subtree is skipped.
    for (size_t i = 0; i < o.children().size(); ++i)
        if (o.children()[i]->activeSelf()) RefreshTree(*o.children()[i]);
}
}  // namespace

void GameObject::RefreshActive(bool wasActive) {
    if (wasActive == activeInHierarchy() || !Runtime::Exists()) return;
    RefreshTree(*this);
}

GameObject& GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPosition) {
    if (parent == parent_) return;
    // World values must be taken while the old parent is still in place.
    Vec3 world = transform_.position();
    float worldRotation = transform_.rotationZ();
    bool was = activeInHierarchy();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    ForgetActiveInHierarchy();
    ++shapeVersion_;
    if (keepWorldPosition) {
        transform_.SetPosition(world);
        transform_.SetRotationZ(worldRotation);
    }
    // The kept pose is in the old parent's space: no motion between the two.
    transform_.SnapDrawnPose();
    RefreshActive(was);
}

// An empty path returns this object itself. Inactive children are found, destroyed ones are not.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* o = this;
    PathParts parts{path};
    for (std::string_view part; parts.Next(part);) {
        const GameObject* next = nullptr;
        for (auto* child : o->children_)
            if (child->name == part && !child->destroyed_) { next = child; break; }
        if (!next) return nullptr;
        o = next;
    }
    return const_cast<GameObject*>(o);
}

std::string GameObject::Path() const {
    std::string path = name;
    for (const GameObject* p = parent_; p; p = p->parent_) path = p->name + "/" + path;
    return path;
}

// The flag sits on the root, so marking any object keeps its whole tree, and a move under another
// root takes over that root's flag.
void GameObject::MakePersistent() { root().persistent_ = true; }
bool GameObject::persistent() const {
    const GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->persistent_;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->owner_ = this;
    ++shapeVersion_;
    // The pointer is taken before the move empties `component`. The component has its owner and
    // its place in the list before OnAttach runs, so code there can look up its siblings.
    Component* raw = component.get();
    components_.push_back(std::move(component));
    raw->OnAttach();
    if (Runtime::Exists()) Runtime::Current().ComponentAttached(raw);
}

}  // namespace engine
