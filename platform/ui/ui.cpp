#include "platform/ui/ui.h"

#include <algorithm>

#include "platform/audio/audio.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/ui/ui_tree.h"

namespace zd {

// An element reached by the walk and the one it lays out in, parents first: the rects can be
// laid out again in one pass without looking up a parent.
struct UiLayoutNode {
  const UiElement* element;
  int parent;  // index of the node it lays out in, or -1 for the stage
};

namespace {

UiElement* parentElement(const Object& o) {
  for (Object* p = o.parent(); p; p = p->parent())
    if (auto* e = p->getComponent<UiElement>()) return e;
  return nullptr;
}

PixelRect layoutIn(const UiElement& e, const PixelRect& p) {
  const UiRect& f = e.rect;
  PixelRect r{p.x + f.x * p.w, p.y + f.y * p.h, f.w * p.w, f.h * p.h};
  if (e.aspect > 0) {
    // Width follows height; the box stays centred where the rect put it.
    float w = r.h * e.aspect;
    r.x += (r.w - w) * 0.5f;
    r.w = w;
  }
  return r;
}

PixelRect screen() {
  return {0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
}

constexpr float kNarrowestStage = 4.0f / 3.0f;

// One pass over the hierarchy; rects are laid out on the way down so each costs O(1).
struct Walk {
  std::vector<UiDrawItem>& out;
  std::vector<UiLayoutNode>* nodes = nullptr;  // filled when given
  std::vector<int>* nodeOfSeq = nullptr;     // an item's node, by its seq
  int seq = 0;
  int nextLayerSeq = 0;

  void visit(Object& o, const UiLayer* layer, int layerSeq, int sortOrder, PixelRect parent,
             int parentNode = -1) {
    if (o.destroyed() || !o.activeSelf()) return;
    for (auto& c : o.components()) {
      if (auto* l = dynamic_cast<UiLayer*>(c.get())) {
        // A switched-off layer hides everything under it.
        if (!l->enabled()) return;
        layer = l;
        layerSeq = nextLayerSeq++;
        sortOrder = l->sortOrder;
      }
    }
    PixelRect own = parent;
    int ownNode = parentNode;
    bool first = true;
    for (auto& c : o.components()) {
      auto* e = dynamic_cast<UiElement*>(c.get());
      if (!e) continue;
      PixelRect r = layoutIn(*e, e->fillScreen ? screen() : parent);
      int node = -1;
      if (nodes) {
        node = static_cast<int>(nodes->size());
        nodes->push_back({e, parentNode});
      }
      if (first) {  // children lay out in the object's first element
        own = r;
        ownNode = node;
      }
      first = false;
      if (!e->enabled() || dynamic_cast<UiLayer*>(e)) continue;
      if (nodeOfSeq) nodeOfSeq->push_back(node);
      out.push_back({e, layer, sortOrder, layerSeq, seq++, r});
    }
    for (Object* ch : o.children()) visit(*ch, layer, layerSeq, sortOrder, own, ownNode);
  }
};

// Lookups come several times a frame (the UI module, the pilots, tests) and the tree seldom
// changes: the walk is kept until anything active or present changes (or the screen), and only
// the rects are laid out again, once a frame, since content may move an element.
struct Memo {
  std::vector<UiDrawItem> items;
  std::vector<UiLayoutNode> nodes;
  std::vector<int> nodeOfSeq;
  std::vector<PixelRect> rects;  // of the nodes, this frame
  long frame = -1;
  unsigned changes = 0;
  int width = 0, height = 0;
  const Runtime* runtime = nullptr;
  bool valid = false;
};

}  // namespace

const std::vector<UiDrawItem>& UiTree::shown() {
  static Memo m;
  const Runtime* rt = Runtime::current();
  if (!m.valid || m.changes != Object::activityChanges() || m.width != Screen::width ||
      m.height != Screen::height || m.runtime != rt) {
    collectInto(m.items, &m.nodes, &m.nodeOfSeq);
    // The layout of the next frames needs as much room; make it while the walk allocates anyway.
    m.rects.reserve(m.nodes.capacity());
    ++walks_;
    m.changes = Object::activityChanges();
    m.width = Screen::width;
    m.height = Screen::height;
    m.runtime = rt;
    m.frame = Time::frameCount;
    m.valid = true;
  } else if (m.frame != Time::frameCount) {
    // As screenRect() lays them out, each parent once.
    m.rects.resize(m.nodes.size());
    const PixelRect stage = Ui::stage(), whole = screen();
    for (std::size_t i = 0; i < m.nodes.size(); ++i) {
      const UiLayoutNode& n = m.nodes[i];
      const PixelRect& in = n.element->fillScreen ? whole
                            : n.parent >= 0       ? m.rects[static_cast<std::size_t>(n.parent)]
                                                  : stage;
      m.rects[i] = layoutIn(*n.element, in);
    }
    for (UiDrawItem& it : m.items)
      it.rect = m.rects[static_cast<std::size_t>(m.nodeOfSeq[static_cast<std::size_t>(it.seq)])];
    m.frame = Time::frameCount;
  }
  return m.items;
}

PixelRect UiElement::screenRect() const {
  const UiElement* parent = parentElement(object());
  if (fillScreen) return layoutIn(*this, screen());
  return layoutIn(*this, parent ? parent->screenRect() : Ui::stage());
}

PixelRect Ui::stage() {
  PixelRect s = screen();
  if (s.h > 0 && s.w / s.h < kNarrowestStage) {
    const float h = s.w / kNarrowestStage;
    s.y = (s.h - h) * 0.5f;
    s.h = h;
  }
  return s;
}

bool UiElement::shown() const {
  const Object& o = object();
  if (!enabled() || o.destroyed() || !o.activeInHierarchy()) return false;
  for (const Object* p = &o; p; p = p->parent())
    for (auto& c : p->components())
      if (auto* l = dynamic_cast<const UiLayer*>(c.get()); l && !l->enabled()) return false;
  return true;
}

void UiTree::collect(std::vector<UiDrawItem>& out) { collectInto(out, nullptr, nullptr); }

void UiTree::collectInto(std::vector<UiDrawItem>& out, std::vector<UiLayoutNode>* nodes,
                         std::vector<int>* nodeOfSeq) {
  out.clear();
  if (nodes) nodes->clear();
  if (nodeOfSeq) nodeOfSeq->clear();
  Runtime* rt = Runtime::current();
  if (!rt) return;
  Walk walk{out, nodes, nodeOfSeq};
  for (auto& scene : rt->scenes().openScenes())
    for (auto& o : scene->objects())
      if (!o->parent()) walk.visit(*o, nullptr, -1, 0, Ui::stage());
  // The walk order breaks ties, which keeps the stable order: std::stable_sort would take a
  // heap buffer on every call, and the UI is walked several times a frame.
  std::sort(out.begin(), out.end(), [](const UiDrawItem& a, const UiDrawItem& b) {
    if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
    if (a.layerSeq != b.layerSeq) return a.layerSeq < b.layerSeq;
    return a.seq < b.seq;
  });
}

UiButton* UiTree::buttonOf(UiElement* e) {
  if (auto* b = dynamic_cast<UiButton*>(e)) return b;
  for (Object* o = &e->object(); o; o = o->parent())
    if (auto* b = o->getComponent<UiButton>()) return b;
  return nullptr;
}

bool Ui::press(const std::string& buttonName) {
  UiButton* b = findButton(buttonName);
  if (!b || !b->interactable) return false;
  if (onPress) onPress(buttonName);
  activate(*b);
  return true;
}

void UiSlider::setValue(float v) {
  value = std::clamp(v, 0.0f, 1.0f);
  if (fill) fill->fillAmount = value;
  if (knob) knob->rect.x = value - knob->rect.w * 0.5f;
}

void Ui::activate(UiButton& b) {
  static AudioClip* const click = AudioClips::get("click");
  const long before = click ? click->plays : 0;
  const bool clicks = b.clickSound;  // read first: the action may switch the button off
  if (b.onClick) b.onClick();
  // Many menus click in their own actions; one click is enough.
  if (click && clicks && click->plays == before) Audio::playEffect(click, kClickVolume);
}

UiButton* Ui::findButton(const std::string& buttonName) {
  const auto& items = UiTree::shown();
  for (auto& it : items)
    if (auto* b = dynamic_cast<UiButton*>(it.element); b && b->object().name == buttonName)
      return b;
  return nullptr;
}

std::vector<UiButton*> Ui::shownButtons() {
  const auto& items = UiTree::shown();
  std::vector<UiButton*> out;
  for (auto& it : items)
    if (auto* b = dynamic_cast<UiButton*>(it.element)) out.push_back(b);
  return out;
}

UiText* Ui::findText(const std::string& objectName) {
  const auto& items = UiTree::shown();
  for (auto& it : items)
    if (auto* t = dynamic_cast<UiText*>(it.element); t && t->object().name == objectName) return t;
  return nullptr;
}

UiElement* Ui::hit(float px, float py) {
  const auto& items = UiTree::shown();
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (it->element->raycastTarget && it->rect.contains(px, py)) return it->element;
  return nullptr;
}

}  // namespace zd
