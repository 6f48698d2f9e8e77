/*
 * Builds track pieces out of simple shapes whenever a template is called, look first and behaviour
 * second. Build picks a look function by type, which lays out coloured parts and trigger boxes on
 * objects named "Hit"; AddBehaviour then finds those objects by name and attaches the components
 * that act on the ball. The names "Hit", "Rotor", "Pivot", "Pane" and "Label" tie the two halves
 * together, so renaming one in a look function drops its behaviour without an error. Orbs and
 * tri-path markers are recognised by tag instead.
 */
#include "runner/MapObjectTemplates.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldText.h"
#include "runner/Bumper.h"
#include "runner/DamageObstacle.h"
#include "runner/Glass.h"
#include "runner/JumpPad.h"
#include "runner/MapObject.h"
#include "runner/MovingTurd.h"
#include "runner/SpeedUpZone.h"
#include "runner/TrapRiuVang.h"
#include "runner/TrapThanhXoayNgang.h"
#include "runner/PieceMaterials.h"
#include "runner/TripathStart.h"
#include "runner/maps/MapObjectInfo.h"

#include <cmath>
#include <string>

namespace {

using pf::GameObject;
using pf::Transform;
using pf::Vec3;
using namespace PieceLook;
using T = MapObjectType;

constexpr float kRoadHalf = 3.f;     // full-width pieces span the steering range and the ball
constexpr float kOrbRadius = 0.4f;   // the ball collects an orb when their volumes meet
// Radius of the orb's trigger, 0.1 more than the drawn orb, so the ball collects it just before
// the two visibly touch.
constexpr float kOrbReach = 0.5f;

// Starts a piece: a root object named after the type, carrying the MapObject. The type has to be
// stored here because AddBehaviour reads it from the piece to choose the components.
MapObject* Root(T type) {
    GameObject* go = GameObject::Create(std::string(ToString(type)));
    auto* piece = go->AddComponent<MapObject>();
    piece->mapObjectType = type;
    return piece;
}

Transform* Tf(MapObject* piece) { return piece->GetTransform(); }

// The rotation that turns +y onto the unit direction `dir`.
pf::Quat UpTo(const Vec3& dir) {
    const Vec3 up(0.f, 1.f, 0.f);
    const Vec3 axis = glm::cross(up, dir);
    const float len = glm::length(axis);
    // For a direction straight up or down the cross product is zero and gives no axis to divide
    // by. Up needs no turn, and down takes a half turn about x.
    if (len < 1e-5f) return dir.y > 0.f ? pf::Quat(1.f, 0.f, 0.f, 0.f) : glm::angleAxis(3.14159265f, Vec3(1.f, 0.f, 0.f));
    // The cross product's length is the sine of the angle and the dot product its cosine. For dir
    // (1, 0, 0) the axis is (0, 0, -1) and the angle atan2(1, 0), 90 degrees, which carries +y
    // onto +x.
    return glm::angleAxis(std::atan2(len, glm::dot(up, dir)), axis / len);
}

// The trigger volume the ball meets; the piece's behaviour sits on this object.
GameObject* Hit(Transform* parent, const Vec3& center, const Vec3& size, const char* tag = nullptr) {
    GameObject* go = GameObject::Create("Hit", parent);
    go->GetTransform()->SetLocalPosition(center);
    auto* box = go->AddComponent<pf::BoxCollider>(size);
    // A trigger reports the overlap without pushing the ball back; what happens next is up to the
    // component or tag on this object.
    box->SetTrigger(true);
    if (tag) go->SetTag(tag);
    return go;
}

// `base` is the foot of the post. The cylinder is placed by its middle, so it is lifted by half
// its height: radius 0.18 and height 1.2 give a centre at 0.6 and a scale of 0.36 by 1.2 by 0.36.
GameObject* Post(Transform* parent, const Vec3& base, float radius, float height) {
    return Part(parent, "Post", Cylinder(), Striped(), base + Vec3(0.f, height * 0.5f, 0.f), Vec3(2.f * radius, height, 2.f * radius));
}

void Label(Transform* parent, const std::string& text, const Vec3& at, float size, const Color& color) {
    GameObject* go = GameObject::Create("Label", parent);
    go->GetTransform()->SetLocalPosition(at);
    auto* label = go->AddComponent<pf::WorldText>(text);
    label->size = size;
    label->color = color;
    // Keeps the text fixed to the piece, so it turns with the road instead of towards the camera.
    label->faceCamera = false;
}

// --- orbs -------------------------------------------------------------------------------------

struct OrbLook {
    Color color;
    const char* tag;
};
// Types other than yellow and red fall through to blue, so a new orb colour would look blue and
// carry the blue tag until it has its own case.
OrbLook OrbOf(T type) {
    switch (type) {
        case T::Orb_yellow: return {kOrbYellow, kTagOrbYellow};
        case T::Orb_Red: return {kOrbRed, kTagOrbRed};
        default: return {kOrbBlue, kTagOrbBlue};
    }
}

// Makes `go` an orb: its tag and volume, and the glowing model under it. The ball destroys the
// tagged object when it collects the orb.
void MakeOrb(GameObject* go, T type) {
    const OrbLook look = OrbOf(type);
    // The tag sits on the object with the collider, not on the model under it. Destroying that
    // object therefore removes the model and halo too.
    go->SetTag(look.tag);
    go->AddComponent<pf::SphereCollider>(kOrbReach)->SetTrigger(true);
    GameObject* model = Part(go->GetTransform(), "Model", Sphere(), Solid(look.color, 0.45f), Vec3(0.f), Vec3(2.f * kOrbRadius));
    // A faint halo so the orb reads against the road.
    Part(model->GetTransform(), "Halo", Sphere(), PieceLook::Glass(Color(Vec3(look.color), 0.25f)), Vec3(0.f), Vec3(1.45f));
}

// The root itself is the orb, so collecting it removes the whole piece.
MapObject* SingleOrb(T type) {
    MapObject* piece = Root(type);
    MakeOrb(piece->Owner(), type);
    return piece;
}

// The root carries no tag or collider here. Each orb is a separate child, spread sideways by its
// slot's offset, so collecting one leaves its neighbours in place.
MapObject* OrbGroup(T type) {
    MapObject* piece = Root(type);
    for (const OrbSlot& slot : OrbGroupSlots(type)) {
        GameObject* orb = GameObject::Create("Orb", Tf(piece));
        orb->GetTransform()->SetLocalPosition(Vec3(slot.sideOffset, 0.f, 0.f));
        MakeOrb(orb, slot.orb);
    }
    return piece;
}

// --- obstacles --------------------------------------------------------------------------------

MapObject* StripedBarrier(T type) {  // Ban_le: a short striped fence
    MapObject* piece = Root(type);
    // Three boards 0.4 wide, centred at -0.4, 0 and 0.4, cover -0.6 to 0.6, the same width as the
    // 1.2 of the Hit box. Change the two together.
    for (int i = 0; i < 3; ++i)
        Part(Tf(piece), "Board", Box(), Solid(i % 2 ? kHazardWhite : kHazardRed), Vec3(-0.4f + 0.4f * float(i), 0.5f, 0.f),
             Vec3(0.4f, 1.f, 0.3f));
    Hit(Tf(piece), Vec3(0.f, 0.5f, 0.f), Vec3(1.2f, 1.f, 0.4f));
    return piece;
}

MapObject* SpinningCross(T type) {  // Bay_xoay, Tru_zoay: a post with crossed striped bars
    MapObject* piece = Root(type);
    Post(Tf(piece), Vec3(0.f), 0.18f, 1.2f);
    GameObject* rotor = GameObject::Create("Rotor", Tf(piece));
    rotor->GetTransform()->SetLocalPosition(Vec3(0.f, 0.7f, 0.f));
    // The turn of 90 about z lays the upright cylinder on its side, so its length of 1.9 runs
    // sideways; the yaw then sets the second bar across the first.
    for (const float yaw : {0.f, 90.f})
        Part(rotor->GetTransform(), "Bar", Cylinder(), Striped(), Vec3(0.f), Vec3(0.16f, 1.9f, 0.16f), Vec3(0.f, yaw, 90.f));
    // Placed under the rotor, so the box turns whenever the rotor does. It covers the full square
    // around both bars, so the ball is also met in the space between them.
    Hit(rotor->GetTransform(), Vec3(0.f), Vec3(2.f, 0.6f, 2.f));
    return piece;
}

MapObject* Bumper(T type) {
    MapObject* piece = Root(type);
    Part(Tf(piece), "Pad", Rounded(), Solid(Color(1.f, 0.55f, 0.15f, 1.f)), Vec3(0.f, 0.15f, 0.f), Vec3(1.8f, 0.3f, 1.2f));
    Part(Tf(piece), "Top", Rounded(), Solid(kHazardWhite), Vec3(0.f, 0.32f, 0.f), Vec3(1.4f, 0.06f, 0.8f));
    // Reaches up to 0.8, well above the pad's top, so that the ball meets the volume and not just
    // the flat pad.
    Hit(Tf(piece), Vec3(0.f, 0.4f, 0.f), Vec3(1.8f, 0.8f, 1.2f));
    return piece;
}

MapObject* SpikedMace(T type) {  // Chuy_gai
    MapObject* piece = Root(type);
    Post(Tf(piece), Vec3(0.f), 0.08f, 0.6f);
    GameObject* head = Part(Tf(piece), "Mace", Sphere(), Solid(kHazardRed), Vec3(0.f, 0.9f, 0.f), Vec3(0.8f));
    // No spike points down, because that is where the post enters the head. The diagonal entries
    // are not of unit length, so each direction is normalized before UpTo uses it.
    const Vec3 spikes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -1}, {0.7f, 0.7f, 0}, {-0.7f, 0.7f, 0}};
    for (const Vec3& s : spikes) {
        const Vec3 dir = glm::normalize(s);
        GameObject* spike = Part(head->GetTransform(), "Spike", Cone(), Solid(kHazardWhite), dir * 0.55f, Vec3(0.25f, 0.4f, 0.25f));
        spike->GetTransform()->SetLocalRotation(UpTo(dir));
    }
    Hit(Tf(piece), Vec3(0.f, 0.8f, 0.f), Vec3(1.4f, 1.2f, 1.4f));
    return piece;
}

MapObject* Nails(T type) {  // Dinh: spikes on a plate
    MapObject* piece = Root(type);
    Part(Tf(piece), "Plate", Box(), Solid(kHazardRed), Vec3(0.f, 0.05f, 0.f), Vec3(1.2f, 0.1f, 1.2f));
    // A 3 by 3 grid of nails. Each is 0.5 tall and centred at 0.35, so its foot is at 0.1, exactly
    // on top of the plate.
    for (int x = -1; x <= 1; ++x)
        for (int z = -1; z <= 1; ++z)
            Part(Tf(piece), "Nail", Cone(), Solid(kHazardWhite), Vec3(0.35f * float(x), 0.35f, 0.35f * float(z)), Vec3(0.2f, 0.5f, 0.2f));
    Hit(Tf(piece), Vec3(0.f, 0.35f, 0.f), Vec3(1.2f, 0.7f, 1.2f));
    return piece;
}

MapObject* EndOfRoad(T type) {  // a low striped kerb across the road
    MapObject* piece = Root(type);
    // Eight kerbs of 0.75 fill the road's width of 6: the first is centred at -2.625 and the last
    // at 2.625, so the outer edges land on -3 and 3.
    for (int i = 0; i < 8; ++i)
        Part(Tf(piece), "Kerb", Box(), Solid(i % 2 ? kHazardWhite : kHazardRed),
             Vec3(-kRoadHalf + 0.375f + 0.75f * float(i), 0.08f, 0.f), Vec3(0.75f, 0.16f, 0.5f));
    // Much taller than the kerb, 2 against 0.16, so a ball slightly off the ground still meets it.
    Hit(Tf(piece), Vec3(0.f, 1.f, 0.f), Vec3(2.f * kRoadHalf, 2.f, 0.5f));
    return piece;
}

MapObject* SpinningStick(T type) {  // gay_xoay
    MapObject* piece = Root(type);
    Post(Tf(piece), Vec3(0.f), 0.15f, 0.8f);
    GameObject* rotor = GameObject::Create("Rotor", Tf(piece));
    rotor->GetTransform()->SetLocalPosition(Vec3(0.f, 0.75f, 0.f));
    // Lying on its side, the stick is 2 long in x, which is the length its Hit box uses.
    Part(rotor->GetTransform(), "Stick", Cylinder(), Striped(), Vec3(0.f), Vec3(0.2f, 2.f, 0.2f), Vec3(0.f, 0.f, 90.f));
    Hit(rotor->GetTransform(), Vec3(0.f), Vec3(2.f, 0.4f, 0.4f));
    return piece;
}

MapObject* Log(T type) {  // go_1: a striped log lying across
    MapObject* piece = Root(type);
    Part(Tf(piece), "Log", Cylinder(), Striped(), Vec3(0.f, 0.35f, 0.f), Vec3(0.7f, 1.6f, 0.7f), Vec3(0.f, 0.f, 90.f));
    Hit(Tf(piece), Vec3(0.f, 0.35f, 0.f), Vec3(1.6f, 0.7f, 0.7f));
    return piece;
}

// Both turning directions share this look; the stored type is the only thing that differs between
// the pieces built here.
MapObject* HammerPost(T type) {  // tru_bua_quay_*: a post with a hammer on a turning arm
    MapObject* piece = Root(type);
    Post(Tf(piece), Vec3(0.f), 0.2f, 1.4f);
    GameObject* arm = GameObject::Create("Rotor", Tf(piece));
    arm->GetTransform()->SetLocalPosition(Vec3(0.f, 1.1f, 0.f));
    Part(arm->GetTransform(), "Arm", Cylinder(), Solid(kHazardWhite), Vec3(0.45f, 0.f, 0.f), Vec3(0.12f, 0.9f, 0.12f), Vec3(0.f, 0.f, 90.f));
    Part(arm->GetTransform(), "Hammer", Rounded(), Solid(kHazardRed), Vec3(0.85f, -0.2f, 0.f), Vec3(0.35f, 0.6f, 0.5f));
    Hit(arm->GetTransform(), Vec3(0.5f, -0.2f, 0.f), Vec3(1.f, 0.7f, 0.5f));
    // A second volume for the post itself. It hangs on the piece and not on the arm, so it stays
    // put while the arm's box moves. AddBehaviour gives each Hit object its own component.
    Hit(Tf(piece), Vec3(0.f, 0.7f, 0.f), Vec3(0.4f, 1.4f, 0.4f));
    return piece;
}

// Shared by the static and the dynamic type; AddBehaviour tells them apart by giving the dynamic
// one MovingTurd.
MapObject* BlockingPost(T type) {  // tru_can_*: a striped bollard
    MapObject* piece = Root(type);
    Post(Tf(piece), Vec3(0.f), 0.3f, 1.6f);
    Part(Tf(piece), "Cap", Sphere(), Solid(kHazardRed), Vec3(0.f, 1.6f, 0.f), Vec3(0.6f, 0.3f, 0.6f));
    Hit(Tf(piece), Vec3(0.f, 0.8f, 0.f), Vec3(0.8f, 1.6f, 0.8f));
    return piece;
}

// --- road-wide pieces ---------------------------------------------------------------------------

MapObject* JumpPad(T type) {
    MapObject* piece = Root(type);
    Part(Tf(piece), "Ramp", Wedge(), Solid(Color(1.f, 0.6f, 0.1f, 1.f)), Vec3(0.f, 0.3f, 0.f), Vec3(2.f * kRoadHalf, 0.6f, 2.4f));
    // The cones are flattened to 0.08 and tipped by 75 degrees, so they read as arrows lying on
    // the ramp, at x -2, 0 and 2.
    for (int i = 0; i < 3; ++i)
        Part(Tf(piece), "Arrow", Cone(), Solid(Color(1.f, 0.9f, 0.2f, 1.f), 0.3f), Vec3(-2.f + 2.f * float(i), 0.62f, 0.2f),
             Vec3(0.5f, 0.7f, 0.08f), Vec3(75.f, 0.f, 0.f));
    Label(Tf(piece), "JUMP", Vec3(0.f, 1.6f, 0.9f), 0.8f, Color(1.f));
    Hit(Tf(piece), Vec3(0.f, 0.6f, 0.f), Vec3(2.f * kRoadHalf, 1.2f, 2.4f));
    return piece;
}

MapObject* GlassPane(T type) {  // khung_kinh
    MapObject* piece = Root(type);
    // Its own material: each pane fades alone.
    Part(Tf(piece), "Pane", Box(), OwnGlass(Color(0.6f, 0.85f, 1.f, ::Glass::kDefaultAlpha)), Vec3(0.f, 1.4f, 0.f),
         Vec3(2.f * kRoadHalf, 2.8f, 0.12f));
    // Frame posts 0.2 wide centred 3.1 from the middle start right at the pane's edge of 3 and end
    // at 3.2, which is why the lintel is 0.4 wider than the road.
    for (const float side : {-1.f, 1.f})
        Part(Tf(piece), "Frame", Box(), Solid(kHazardWhite), Vec3(side * (kRoadHalf + 0.1f), 1.5f, 0.f), Vec3(0.2f, 3.f, 0.2f));
    Part(Tf(piece), "Lintel", Box(), Solid(kHazardWhite), Vec3(0.f, 2.9f, 0.f), Vec3(2.f * kRoadHalf + 0.4f, 0.2f, 0.2f));
    // Thicker than the pane, 0.4 against 0.12, which gives a fast ball more depth to be noticed
    // in.
    Hit(Tf(piece), Vec3(0.f, 1.4f, 0.f), Vec3(2.f * kRoadHalf, 2.8f, 0.4f));
    return piece;
}

MapObject* SpeedZone(T type) {
    MapObject* piece = Root(type);
    Part(Tf(piece), "Strip", Box(), Solid(Color(0.15f, 0.75f, 1.f, 1.f), 0.35f), Vec3(0.f, 0.02f, 0.f), Vec3(2.f * kRoadHalf, 0.04f, 4.f));
    // Turned by 90 about x, the flat cones lie on the strip and point towards +z, spaced 1.2
    // apart.
    for (int i = 0; i < 3; ++i)
        Part(Tf(piece), "Chevron", Cone(), Solid(kHazardWhite, 0.4f), Vec3(0.f, 0.06f, -1.2f + 1.2f * float(i)),
             Vec3(1.6f, 0.9f, 0.04f), Vec3(90.f, 0.f, 0.f));
    Label(Tf(piece), "SPEED", Vec3(0.f, 1.4f, 1.f), 0.8f, Color(1.f));
    Hit(Tf(piece), Vec3(0.f, 0.8f, 0.f), Vec3(2.f * kRoadHalf, 1.6f, 4.f));
    return piece;
}

// The three markers differ only in type, colour and tag. The tag goes on the Hit object, because
// that is the collider the ball touches.
MapObject* TripathMarker(T type, const char* tag, const Color& color) {
    MapObject* piece = Root(type);
    Part(Tf(piece), "Marker", Box(), PieceLook::Glass(color), Vec3(0.f, 0.02f, 0.f), Vec3(2.f * kRoadHalf, 0.04f, 0.6f));
    GameObject* hit = Hit(Tf(piece), Vec3(0.f, 1.f, 0.f), Vec3(2.f * kRoadHalf, 2.f, 0.6f), tag);
    if (type == T::tripath_start) hit->AddComponent<TripathStart>();
    return piece;
}

// --- traps ------------------------------------------------------------------------------------

MapObject* SpinningBar(T type) {  // Trap_Thanh_Xoay_Ngang: a long bar turning about a short post
    MapObject* piece = Root(type);
    Post(Tf(piece), Vec3(0.f), 0.2f, 0.6f);
    GameObject* rotor = GameObject::Create("Rotor", Tf(piece));
    rotor->GetTransform()->SetLocalPosition(Vec3(0.f, 0.6f, 0.f));
    Part(rotor->GetTransform(), "Bar", Cylinder(), Striped(), Vec3(0.f), Vec3(0.22f, 3.6f, 0.22f), Vec3(0.f, 0.f, 90.f));
    // The bar and this box share the rotor as parent, so turning the rotor moves both together. At
    // 3.6 long they reach 1.8 to each side of the post.
    Hit(rotor->GetTransform(), Vec3(0.f), Vec3(3.6f, 0.4f, 0.4f));
    return piece;
}

MapObject* SwingingAxe(T type) {  // Trap_Riu_Vang: a gold axe on a pendulum
    MapObject* piece = Root(type);
    GameObject* pivot = GameObject::Create("Pivot", Tf(piece));
    // The axe hangs from this point and its parts have negative heights, so turning the pivot
    // swings them all. At rest the blade's centre is 4.2 - 3.3 = 0.9 above the ground and its Hit
    // box spans 0.45 to 1.35.
    pivot->GetTransform()->SetLocalPosition(Vec3(0.f, 4.2f, 0.f));
    Part(pivot->GetTransform(), "Mount", Sphere(), Solid(kGold, 0.15f), Vec3(0.f), Vec3(0.4f));
    Part(pivot->GetTransform(), "Handle", Cylinder(), Solid(Color(0.5f, 0.32f, 0.18f, 1.f)), Vec3(0.f, -1.6f, 0.f), Vec3(0.12f, 3.2f, 0.12f));
    Part(pivot->GetTransform(), "Blade", Rounded(), Solid(kGold, 0.1f), Vec3(0.f, -3.3f, 0.f), Vec3(1.2f, 0.8f, 0.12f));
    Part(pivot->GetTransform(), "Edge", Box(), Solid(kHazardRed), Vec3(0.f, -3.72f, 0.f), Vec3(1.1f, 0.08f, 0.14f));
    Hit(pivot->GetTransform(), Vec3(0.f, -3.3f, 0.f), Vec3(1.2f, 0.9f, 0.4f));
    return piece;
}

// --- behaviour ----------------------------------------------------------------------------------

std::vector<GameObject*> HitsOf(MapObject* piece) {
    std::vector<pf::BoxCollider*> boxes;
    piece->Owner()->GetComponentsInChildren<pf::BoxCollider>(boxes, true);
    std::vector<GameObject*> hits;
    for (pf::BoxCollider* box : boxes)
        if (box->Owner()->Name() == "Hit") hits.push_back(box->Owner());
    return hits;
}

template <class C>
C* ChildComponent(MapObject* piece, const char* name) {
    // Gives the first match by object name, or null when the piece has none, so a look without a
    // label leaves the component's text unset.
    std::vector<C*> found;
    piece->Owner()->GetComponentsInChildren<C>(found, true);
    for (C* c : found)
        if (c->Owner()->Name() == name) return c;
    return nullptr;
}

// Looks the name up from the piece's root. The names asked for below, Pane, Pivot and Rotor, are
// made directly under it.
GameObject* Child(MapObject* piece, const char* name) {
    const Transform* t = Tf(piece)->Find(name);
    return t ? t->Owner() : nullptr;
}

// What the piece does, on the objects its template made: hazards act from their hitting parts,
// road-wide pieces from their volume, traps move their swinging or turning part.
void AddBehaviour(MapObject* piece) {
    GameObject* root = piece->Owner();
    const T type = piece->mapObjectType;
    const MapObjectKind kind = GetMapObjectInfo(type).kind;
    const std::vector<GameObject*> hits = HitsOf(piece);
    switch (kind) {
        case MapObjectKind::Obstacle:
        case MapObjectKind::Trap:
            for (GameObject* hit : hits) {
                // Both branches give a DamageObstacle pointer, as MovingTurd derives from it, so
                // the root is set the same way for both.
                DamageObstacle* obstacle = type == T::tru_can_dynamic ? hit->AddComponent<MovingTurd>()
                                                                       : hit->AddComponent<DamageObstacle>();
                // The component sits on the Hit object, perhaps deep inside the piece, and so
                // needs to be told which object is the whole piece.
                obstacle->rootObject = root;
            }
            break;
        case MapObjectKind::Bumper:
            for (GameObject* hit : hits) hit->AddComponent<::Bumper>()->rootObject = root;
            // The leading :: picks the component class; the plain name would find the look
            // function above.
            break;
        case MapObjectKind::Glass:
            // The glass, jump and speed looks each make a single Hit, so the first one is the
            // right one. The component gets the root's transform because its own object is offset
            // from the piece.
            if (!hits.empty()) {
                auto* glass = hits.front()->AddComponent<::Glass>();
                glass->rootObject = root;
                glass->transform = root->GetTransform();
                if (GameObject* pane = Child(piece, "Pane")) glass->glassRenderere = pane->GetComponent<pf::MeshRenderer>();
            }
            break;
        case MapObjectKind::JumpPad:
            if (!hits.empty()) {
                auto* pad = hits.front()->AddComponent<::JumpPad>();
                pad->transform = root->GetTransform();
                pad->text = ChildComponent<pf::WorldText>(piece, "Label");
            }
            break;
        case MapObjectKind::SpeedZone:
            if (!hits.empty()) {
                auto* zone = hits.front()->AddComponent<SpeedUpZone>();
                zone->transform = root->GetTransform();
                zone->text = ChildComponent<pf::WorldText>(piece, "Label");
            }
            break;
        default: break;  // orbs and tri-path markers: the ball reacts to them by tag
    }
    // Motion goes on the part that carries the blade or bar, not on the Hit object, so the picture
    // and the trigger stay together.
    if (type == T::Trap_Riu_Vang)
        if (GameObject* pivot = Child(piece, "Pivot")) pivot->AddComponent<TrapRiuVang>();
    if (type == T::Trap_Thanh_Xoay_Ngang)
        if (GameObject* rotor = Child(piece, "Rotor")) rotor->AddComponent<TrapThanhXoayNgang>();
}

// The switch has no default, so a compiler with that warning on can point out a new type that
// lacks a look.
MapObject* BuildLook(T type) {
    switch (type) {
        case T::Ban_le: return StripedBarrier(type);
        case T::Bay_xoay:
        case T::Tru_zoay: return SpinningCross(type);
        case T::Bumper: return Bumper(type);
        case T::Chuy_gai: return SpikedMace(type);
        case T::Dinh: return Nails(type);
        case T::End_Of_Road: return EndOfRoad(type);
        case T::gay_xoay: return SpinningStick(type);
        case T::go_1: return Log(type);
        case T::jump: return JumpPad(type);
        case T::khung_kinh: return GlassPane(type);
        case T::speed: return SpeedZone(type);
        case T::tripath_start: return TripathMarker(type, kTagTripathStart, Color(0.3f, 0.85f, 0.4f, 0.35f));
        case T::tripath_end: return TripathMarker(type, kTagTripathEnd, Color(1.f, 1.f, 1.f, 0.3f));
        case T::tripath_switch: return TripathMarker(type, kTagTripathSwitch, Color(1.f, 0.85f, 0.2f, 0.35f));
        case T::tru_bua_quay_clockwise:
        case T::tru_bua_quay_counter_clockwise: return HammerPost(type);
        case T::tru_can_dynamic:
        case T::tru_can_static: return BlockingPost(type);
        case T::Orb_blue:
        case T::Orb_yellow:
        case T::Orb_Red: return SingleOrb(type);
        case T::Vang_do_xanh:
        case T::vang_xanh_do:
        case T::xanh_do_vang:
        case T::ba_xanh:
        case T::red_green:
        case T::green_red: return OrbGroup(type);
        case T::Trap_Thanh_Xoay_Ngang: return SpinningBar(type);
        case T::Trap_Riu_Vang: return SwingingAxe(type);
    }
    // Reached only for a value outside the listed types. Build passes the null on, and both the
    // map builder and MapInstance::LoadObject skip a null piece.
    return nullptr;
}

// The look has to come first, because AddBehaviour searches the objects it has made.
MapObject* Build(T type) {
    MapObject* piece = BuildLook(type);
    if (piece) AddBehaviour(piece);
    return piece;
}

}  // namespace

// Captures just the type; nothing is built until the template is called, and each call makes a
// separate piece.
pf::Template<MapObject> MapObjectTemplate(MapObjectType type) {
    return [type]() -> MapObject* { return Build(type); };
}

MapObjectSO BuildMapObjectSO() {
    MapObjectSO so;
    // One template per enumerator in enum order, so the list's length and order follow
    // MapObjectType without a second table to maintain.
    for (int k = 0; k < EnumCount<MapObjectType>(); ++k) so.mapObjects.push_back(MapObjectTemplate(EnumAt<MapObjectType>(k)));
    return so;
}
