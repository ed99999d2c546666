#pragma once
// A small court for the foot-tennis rules: a match controller (kept switched off, so its own
// set-up and loop stay out of the way), its two point sounds, and a ball.
#include <string>

#include "game/match/game_manager.h"
#include "game/tennis/ball.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"
#include "support/runtime_fixture.h"

namespace zd::test {

class CourtFixture : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    openScene("Court", [this](Scene& s) { build(s); });
  }

  virtual void build(Scene& s) {
    Object& gmObj = s.createObject("GameManager");
    gm = gmObj.addComponent<GameManager>();
    gmObj.setActive(false);
    for (const char* name : {"WrongRight0", "WrongRight1"}) {
      Object& o = s.createObject(name);
      gm->sounds.push_back(o.addComponent<AudioSource>());
    }
    gm->tennis.wrongSound = AudioClips::get("wrong");
    gm->tennis.rightSound = AudioClips::get("right");
    gm->tennis.hitEase = AudioClips::get("kickSoft");
    gm->tennis.hitHard = AudioClips::get("kickHard");
    gm->tennis.HitOnlySound = AudioClips::get("tap");

    ballObj = &s.createObject("Ball");
    ballObj->tag = "Ball";
    ballObj->setPosition(kBallStart);
    body = ballObj->addComponent<Rigidbody>();
    ballObj->addComponent<Collider>()->shape = ColliderShape::Sphere;
    ballSound = ballObj->addComponent<AudioSource>();
    ball = ballObj->addComponent<Ball>();
    ball->_gM = &gm->tennis;
    ball->BallHitGround = AudioClips::get("bounce");
    gm->tennis.ball = ball;
  }

  // A court object with its own material, hidden as the scene stores walls and net parts.
  Object& courtPiece(const std::string& tag) {
    Object& o = rt.scenes().activeScene()->createObject(tag + "Piece");
    o.tag = tag;
    o.meshVisible = false;
    auto* mesh = o.addComponent<MeshRenderer>();
    materials.push_back(std::make_unique<Material>());
    mesh->material = materials.back().get();
    return o;
  }
  Color colourOf(Object& o) { return o.getComponent<MeshRenderer>()->material->color; }

  void touch(Object& o) {
    Contact c;
    c.other = &o;
    ball->onContactBegan(c);
  }
  int wrongSounds() const { return static_cast<int>(gm->sounds[0]->played.size()); }
  int rightSounds() const { return static_cast<int>(gm->sounds[1]->played.size()); }
  int bounces() const { return static_cast<int>(ballSound->played.size()); }

  static constexpr Vec3 kBallStart{0, 2, -5};
  GameManager* gm = nullptr;
  Object* ballObj = nullptr;
  Ball* ball = nullptr;
  Rigidbody* body = nullptr;
  AudioSource* ballSound = nullptr;
  std::vector<std::unique_ptr<Material>> materials;
};

}  // namespace zd::test
