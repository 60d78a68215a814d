/*
 * Simulates a pool of particles and turns them into quads. Each update, Simulate first ages the
 * living particles and then, while playing, lets RunEmission create new ones through Spawn, which
 * also catches them up to the end of the frame. Positions are kept in world or emitter space
 * depending on simulationSpace, and gravity is converted to match. Draw steps back along each
 * velocity by DrawnLag to show a moment between two updates, so Age, Spawn and DrawnAt must all
 * agree on how one step moves a particle.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/render/Textures.h"

namespace engine {
namespace {

// Visits the systems on this object and, below it, on every descendant.
// Walks the tree directly so a per-frame IsAlive check allocates nothing.
template <class F>
void ForEachSystem(const GameObject& object, F&& visit) {
    // Disabled systems are visited too; AliveSelf does its own check for them.
    for (auto& c : object.components())
        if (auto* system = dynamic_cast<ParticleSystem*>(c.get())) visit(*system);
    for (auto* child : object.children()) ForEachSystem(*child, visit);
}

// Enough slack that 60 steps of 1/60 s make exactly one second of emission.
constexpr float EMISSION_SLACK = 1e-4f;
// RunEmission advances by at most one cycle per pass. A looping system with duration 0 would make
// steps of 0 and never finish the frame.
constexpr float SHORTEST_CYCLE = 1e-3f;

}  // namespace

ParticleSystem::ParticleSystem(int maxParticles) : capacity_(std::max(maxParticles, 0)) {
    particles_.reserve(size_t(capacity_));
}

void ParticleSystem::SetMaxParticles(int capacity) {
    capacity_ = std::max(capacity, 0);
    // Particles are stored in birth order, so shrinking drops the youngest.
    if (particles_.size() > size_t(capacity_)) particles_.resize(size_t(capacity_));
    particles_.reserve(size_t(capacity_));
}

// ---------- control ----------

void ParticleSystem::PlaySelf(bool restart) {
    // Play on a system already playing changes nothing, so its cycle and owed particles carry on.
    // Only OnEnable forces a restart.
    if (playing_ && !restart) return;
    playing_ = true;
    cycleTime_ = 0;
    rateCarry_ = 0;
    hasLastOrigin_ = false;  // a pooled effect is placed after it starts: don't smear from the old place
}

void ParticleSystem::Play(bool withChildren) {
    if (!withChildren) return PlaySelf(false);
    ForEachSystem(gameObject(), [](ParticleSystem& s) { s.PlaySelf(false); });
}

void ParticleSystem::Stop(bool withChildren) {
    // Ends emission only. Particles already out live on through Age, and AliveSelf stays true
    // until the last is gone.
    if (!withChildren) { playing_ = false; return; }
    ForEachSystem(gameObject(), [](ParticleSystem& s) { s.playing_ = false; });
}

void ParticleSystem::Clear(bool withChildren) {
    if (!withChildren) { particles_.clear(); return; }
    ForEachSystem(gameObject(), [](ParticleSystem& s) { s.particles_.clear(); });
}

bool ParticleSystem::AliveSelf() const {
    return isActiveAndEnabled() && (playing_ || !particles_.empty());
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (!withChildren) return AliveSelf();
    bool alive = false;
    ForEachSystem(gameObject(), [&](const ParticleSystem& s) { alive = alive || s.AliveSelf(); });
    return alive;
}

void ParticleSystem::Emit(int n) {
    Affine2 emitter = transform().WorldMatrix();
    Vec2 gravity = simulationSpace == SimulationSpace::World ? GRAVITY * gravityModifier : LocalGravity(emitter);
    // Works whether or not the system is playing. Age and lag of 0 place the particles at the
    // emitter's present position with their full life ahead.
    for (int i = 0; i < n; ++i) Spawn(emitter, 0, 0, gravity);
}

void ParticleSystem::SetSizeOverLifetime(float startScale, float endScale) {
    sizeOverLifetime = Curve::Linear(0, startScale, 1, endScale);
}

void ParticleSystem::SetColorOverLifetime(Color start, Color end) {
    colorOverLifetime.Clear();
    colorOverLifetime.Add(0, start).Add(1, end);
}

// ---------- lifecycle ----------

void ParticleSystem::OnEnable() {
    RenderQueue::Register(this);
    if (playOnAwake) {
        particles_.clear();
        PlaySelf(true);
    }
}

void ParticleSystem::OnDisable() {
    RenderQueue::Unregister(this);
    // With playOnAwake off, a system that is enabled again stays silent until Play is called.
    playing_ = false;
    particles_.clear();
    hasLastOrigin_ = false;
}

void ParticleSystem::OnUpdate() { Simulate(Time::deltaTime()); }

// ---------- simulation ----------

Vec2 ParticleSystem::LocalGravity(const Affine2& emitter) const {
    // Without gravity there is no need to invert the emitter's matrix.
    if (gravityModifier == 0) return {0, 0};
    return emitter.Inverse().ApplyVector(GRAVITY * gravityModifier);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    Affine2 emitter = transform().WorldMatrix();
    Vec2 origin{emitter.tx, emitter.ty};
    // How far the emitter moved since the last step, which Spawn uses to spread births along its
    // path. It must be taken before lastOrigin_ is overwritten below.
    frameShift_ = hasLastOrigin_ ? origin - lastOrigin_ : Vec2{0, 0};
    frameDt_ = dt;
    Vec2 gravity = simulationSpace == SimulationSpace::World ? GRAVITY * gravityModifier : LocalGravity(emitter);
    // Ageing comes before emission: Spawn already brings newborns to the end of this frame, and
    // ageing them afterwards would move them twice.
    Age(dt, gravity);
    if (playing_) RunEmission(dt, emitter, gravity);
    lastOrigin_ = origin;
    hasLastOrigin_ = true;
    simulatedFrame_ = Time::frameCount();
}

void ParticleSystem::Age(float dt, Vec2 gravity) {
    // Survivors move forward in place, so drawing order stays birth order.
    size_t kept = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        // Velocity changes before position. DrawnAt undoes the move with this same new velocity,
        // so swapping the two lines would shift what is drawn.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        if (kept != i) particles_[kept] = p;
        ++kept;
    }
    particles_.resize(kept);
}

void ParticleSystem::RunEmission(float dt, const Affine2& emitter, Vec2 gravity) {
    const float cycle = std::max(duration, SHORTEST_CYCLE);
    float elapsed = 0;  // seconds of this frame already emitted
    while (playing_ && elapsed < dt) {
        // Stops at the end of the cycle, so a long frame is split. With a 1 s cycle at 0.9 and dt
        // 0.3, the first pass covers 0.1 and, when looping, the next covers 0.2 from the start.
        float step = std::min(dt - elapsed, cycle - cycleTime_);
        float start = cycleTime_, end = cycleTime_ + step;
        for (const Burst& b : bursts) {
            // The start counts and the end does not, so a burst on the border of two steps fires
            // once.
            if (b.time < start || b.time >= end) continue;
            float bornAt = elapsed + (b.time - start);
            for (int i = 0; i < b.count; ++i) Spawn(emitter, dt - bornAt, dt - bornAt, gravity);
        }
        if (rateOverTime > 0) {
            // At 10 a second, a step of 0.25 owes 2.5: two are born, at 0.1 and 0.2, and 0.5 is
            // carried. The next particle then comes 0.05 into the following step.
            float owed = rateCarry_ + rateOverTime * step;
            int due = int(owed + EMISSION_SLACK);
            for (int k = 1; k <= due; ++k) {
                // The k-th particle of this stretch is owed at this moment.
                float bornAt = elapsed + std::clamp((float(k) - rateCarry_) / rateOverTime, 0.0f, step);
                Spawn(emitter, dt - bornAt, dt - bornAt, gravity);
            }
            // The slack can round due up past owed, which would leave a negative carry; the max
            // stops that.
            rateCarry_ = std::max(owed - float(due), 0.0f);
        }
        elapsed += step;
        cycleTime_ = end;
        // The small tolerance ends a cycle that rounding left just short of its length. rateCarry_
        // is not reset, so a steady rate runs evenly across loops.
        if (cycleTime_ >= cycle - 1e-6f) {
            if (looping) cycleTime_ = 0;
            else playing_ = false;
        }
    }
}

void ParticleSystem::Spawn(const Affine2& emitter, float age, float lag, Vec2 gravity) {
    // Draw in a fixed order whether or not the particle fits, so the shared
    // random sequence does not depend on how full the pool is.
    EmissionShape::Spawn at = shape.Next();
    Particle p;
    p.lifetime = startLifetime.Sample();
    float speed = startSpeed.Sample();
    p.size = startSize.Sample();
    p.rotation = startRotation.Sample();
    p.color = startColor.Sample();
    // Counts each attempt, including particles that find no room or are already past their
    // lifetime.
    ++totalEmitted_;
    // A particle with no life left is never stored, so the later divisions by lifetime never meet
    // 0.
    if (particles_.size() >= size_t(capacity_) || age >= p.lifetime) return;

    if (simulationSpace == SimulationSpace::World) {
        // lag is the time from birth to the end of the frame. If the emitter moved 6 units and the
        // particle was born halfway through, it starts 3 units back. This gives a fast emitter an
        // even trail instead of clumps.
        Vec2 back = (lag > 0 && frameDt_ > 0) ? frameShift_ * (lag / frameDt_) : Vec2{0, 0};
        p.position = emitter.Apply(at.position) - back;
        // Normalizing removes the emitter's scale, so speed is in world units. In local space the
        // emitter's matrix scales the motion when it is drawn.
        p.velocity = emitter.ApplyVector(at.direction).Normalized() * speed;
        p.rotation += transform().rotationZ();
    } else {
        p.position = at.position;
        p.velocity = at.direction * speed;
    }
    if (age > 0) {
        // Born earlier in this frame: catch up to its end.
        p.velocity += gravity * age;
        // Velocity first, then position, as in Age, so that stepping back in DrawnAt also fits
        // particles born in this frame.
        p.position += p.velocity * age;
        p.age = age;
    }
    particles_.push_back(p);
}

// ---------- looks ----------

Vec2 ParticleSystem::WorldPosition(const Particle& p) const {
    if (simulationSpace == SimulationSpace::World) return p.position;
    return transform().WorldMatrix().Apply(p.position);
}

float ParticleSystem::SizeAt(const Particle& p) const { return SizeAtAge(p, p.age); }
Color ParticleSystem::ColorAt(const Particle& p) const { return ColorAtAge(p, p.age); }

float ParticleSystem::SizeAtAge(const Particle& p, float age) const {
    // No keys means no change over life, so the start size is used as it is.
    if (sizeOverLifetime.keys().empty()) return p.size;
    return p.size * sizeOverLifetime.Evaluate(age / p.lifetime);
}

Color ParticleSystem::ColorAtAge(const Particle& p, float age) const {
    if (colorOverLifetime.empty()) return p.color;
    return p.color * colorOverLifetime.Evaluate(age / p.lifetime);
}

Vec2 ParticleSystem::DrawnAt(const Particle& p, float lag) {
    // A step moves a particle by its velocity after the step's pull: going
    // back along it finds where it was (semi-implicit Euler).
    return p.position - p.velocity * lag;
}

Vec2 ParticleSystem::DrawnWorldPosition(const Particle& p) const {
    Vec2 at = DrawnAt(p, DrawnLag());
    return simulationSpace == SimulationSpace::World ? at : transform().DrawnWorldMatrix().Apply(at);
}

float ParticleSystem::DrawnLag() const {
    // Only the step just simulated is drawn back along: a system that did not
    // move in the latest step (paused, just switched on) is drawn as it is.
    const Clock& clock = Runtime::Current().clock;
    if (simulatedFrame_ == 0 || simulatedFrame_ != clock.frameCount || clock.drawnFrame != clock.frameCount) return 0;
    // With drawnAlpha 0.25 and a step of 0.02 s, the picture shows a moment 0.015 s before the end
    // of the step.
    return (1 - clock.drawnAlpha) * frameDt_;
}

void ParticleSystem::Draw(RenderQueue& queue) {
    if (particles_.empty()) return;
    // Looked up again on each Draw while the sprite is still plain white, so a texture that
    // becomes available later is picked up.
    if (sprite.texture == WHITE_TEXTURE && !textureName.empty()) {
        if (TextureId id = Textures::Find(textureName)) sprite = Sprite::FromTexture(id);
    }
    const bool local = simulationSpace == SimulationSpace::Local;
    const Affine2 emitter = transform().DrawnWorldMatrix();
    const Rect uv = sprite.uv();
    // The particle's size is its width, and height follows the sprite: 32 by 16 pixels gives 0.5.
    const float aspect = (sprite.texture != WHITE_TEXTURE && sprite.rect.w > 0)
                             ? float(sprite.rect.h) / float(sprite.rect.w) : 1.0f;
    const float z = transform().position().z;
    const float lag = DrawnLag();
    for (const Particle& p : particles_) {
        // Size and colour are taken at the same earlier moment as the position, so all three stay
        // in step.
        const float age = p.age - lag;
        if (age < 0) continue;  // born after the moment drawn
        Color color = ColorAtAge(p, age);
        if (color.a <= 0) continue;
        float half = SizeAtAge(p, age) * 0.5f;
        Vec2 right{half, 0}, up{0, half * aspect};
        if (p.rotation != 0) {
            right = Rotate(right, p.rotation);
            up = Rotate(up, p.rotation);
        }
        Vec2 center = DrawnAt(p, lag);
        if (local) {
            // The centre takes the emitter's translation too, while the axes take only its
            // rotation and scale.
            center = emitter.Apply(center);
            right = emitter.ApplyVector(right);
            up = emitter.ApplyVector(up);
        }
        Quad q = Quad::FromAxes(center, right, up);
        q.uv = uv;
        q.color = color;
        q.texture = sprite.texture;
        q.material = material.get();
        q.sortingOrder = sortingOrder;
        q.z = z;
        queue.AddWorld(q);
    }
}

}  // namespace engine
