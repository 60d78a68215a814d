#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/anim/Track.h"
#include "engine/particles/EmissionShape.h"
#include "engine/particles/ParticleRanges.h"
#include "engine/render/Material.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Sprite.h"

namespace engine {

struct Particle {
    Vec2 position;   // in the simulation space (world, or the emitter's local space)
    Vec2 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;      // start size, world units (local units in local space)
    float rotation = 0;  // degrees
    Color color;         // start colour
};

enum class SimulationSpace { Local, World };

// Emits, moves and draws small sprites. Emission runs in cycles of
// `duration` seconds: `rateOverTime` particles a second plus `bursts` at
// given times of the cycle; a looping system starts a new cycle at the end
// of each, a one-shot system stops emitting. Live particles then finish
// their lifetime. All draws go through engine::Random, time is game time.
//
// Particles live in a pool of `maxParticles()` slots reserved up front; when
// it is full, new particles are dropped.
//
// Particle systems on child objects follow their parent's Play, Stop and
// Clear and count in its IsAlive (pass withChildren = false to act on this
// one alone). A system counts only while its object is active; deactivating
// it stops it and clears its particles.
class ParticleSystem : public Component, public Drawable {
public:
    struct Burst {
        float time = 0;  // seconds into the cycle; a burst at or after `duration` never fires
        int count = 0;
    };

    explicit ParticleSystem(int maxParticles = 100);

    // --- emission ---
    float duration = 1;
    bool looping = true;
    bool playOnAwake = true;  // restart each time the object is enabled
    float rateOverTime = 10;  // particles per second while playing
    std::vector<Burst> bursts;
    EmissionShape shape;

    // --- start values ---
    FloatRange startLifetime{1};
    FloatRange startSpeed{5};
    FloatRange startSize{1};
    FloatRange startRotation{0};
    ColorRange startColor;

    // --- over the particle's life (t from 0 at birth to 1 at death) ---
    Curve sizeOverLifetime;          // multiplies the start size; no keys: 1
    Track<Color> colorOverLifetime;  // multiplies the start colour; no keys: white
    float gravityModifier = 0;       // times GRAVITY, in world space
    SimulationSpace simulationSpace = SimulationSpace::Local;

    // --- drawing ---
    // The picture of every particle. When textureName is set and the sprite
    // has no texture, the whole texture of that name is used once it exists.
    Sprite sprite;
    std::string textureName;
    std::shared_ptr<Material> material;
    int sortingOrder = 0;

    // The downward pull the gravity modifier scales (world units per second squared).
    static constexpr Vec2 GRAVITY{0, -9.81f};

    // --- control ---
    void Play(bool withChildren = true);
    // Stops emitting; live particles finish their lives.
    void Stop(bool withChildren = true);
    // Removes every live particle (emission goes on if playing).
    void Clear(bool withChildren = true);
    // Emits n particles now, from this system alone, playing or not.
    void Emit(int n);
    // Emitting (within a cycle).
    bool isPlaying() const { return playing_; }
    // Emitting or with live particles, here or (withChildren) in any child system.
    bool IsAlive(bool withChildren = true) const;

    // Convenience settings of the curves.
    void SetSizeOverLifetime(float startScale, float endScale);
    void SetColorOverLifetime(Color start, Color end);

    int maxParticles() const { return capacity_; }
    void SetMaxParticles(int capacity);  // reserves at once; not for every frame
    int particleCount() const { return int(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    uint64_t totalEmitted() const { return totalEmitted_; }
    float cycleTime() const { return cycleTime_; }

    Vec2 WorldPosition(const Particle& p) const;
    float SizeAt(const Particle& p) const;
    Color ColorAt(const Particle& p) const;
    // How far before the latest step's end the frame being drawn is, in game
    // seconds: 0 but for frames drawn between two steps. Each particle is
    // then drawn where it was that long ago (on its way from where it was
    // at the step before), at that age, and one not yet born is not drawn.
    // Nothing is stored for it: a step moves a particle by its velocity.
    float DrawnLag() const;
    // Where the frame being drawn shows the particle, in world space.
    Vec2 DrawnWorldPosition(const Particle& p) const;

    // One step of the simulation; OnUpdate calls it with the frame's game time.
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void Draw(RenderQueue& queue) override;

private:
    void PlaySelf(bool restart);
    bool AliveSelf() const;
    void Age(float dt, Vec2 gravity);
    void RunEmission(float dt, const Affine2& emitter, Vec2 gravity);
    // Emits one particle born `age` seconds before the end of the frame, with
    // the emitter this far back toward its previous place.
    void Spawn(const Affine2& emitter, float age, float lag, Vec2 gravity);
    static Vec2 DrawnAt(const Particle& p, float lag);  // in the simulation space
    float SizeAtAge(const Particle& p, float age) const;
    Color ColorAtAge(const Particle& p, float age) const;
    Vec2 LocalGravity(const Affine2& emitter) const;

    std::vector<Particle> particles_;
    int capacity_;
    bool playing_ = false;
    float cycleTime_ = 0;
    float rateCarry_ = 0;  // fraction of a particle owed by the rate
    uint64_t totalEmitted_ = 0;
    Vec2 lastOrigin_;      // the emitter's world position at the end of the last step
    bool hasLastOrigin_ = false;
    Vec2 frameShift_;      // how far the emitter moved during this step (world space)
    float frameDt_ = 0;
    uint64_t simulatedFrame_ = 0;  // the frame of the latest step simulated; 0: none
};

}  // namespace engine
