// The engine's item classes, in registration order; scene files name them.
#include "engine/items/engine_item_classes.h"

#include "engine/fx/billboard.h"
#include "engine/fx/fx_explosion.h"
#include "engine/fx/line_3d.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/ps_fading_in.h"
#include "engine/fx/ps_fountain.h"
#include "engine/fx/ps_smoke.h"
#include "engine/fx/smoke_trace.h"
#include "engine/gui/editor.h"
#include "engine/gui/frames.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_line.h"
#include "engine/gui/messages_list.h"
#include "engine/gui/panels.h"
#include "engine/gui/slider.h"
#include "engine/gui/table.h"
#include "engine/gui/text_items.h"
#include "engine/gui/text_list.h"
#include "engine/gui/zooming_message.h"
#include "engine/scenery/background.h"
#include "engine/scenery/colored_tree.h"
#include "engine/scenery/dome.h"
#include "engine/scenery/grid.h"
#include "engine/scenery/plane.h"
#include "engine/terrain/landscape.h"
#include "engine/terrain/sky.h"

// Returns a span over one function-local static array, initialised once on the first call, so the
// span stays valid for the rest of the program and every caller sees the same sequence.
std::span<const TItemClass* const> EngineItemClasses() {
  // Each entry is the address of a class's static Class record, and worlds register them in
  // exactly this sequence. Adding, removing or moving an entry therefore changes the registration
  // order for every world. The group comments only aid reading and have no effect on the order.
  static const TItemClass* const classes[] = {&TSky::Class, &TBigLandscape::Class, &TIslandLandcape::Class,
                                              // Effects.
                                              &TParticleSystem::Class, &T3DParticleSystem::Class,
                                              &TPSFadingIn::Class, &TPSFountain::Class, &TPSFire::Class,
                                              &TPSSmoke::Class, &TPSExplosion::Class, &TPSExpSmoke::Class,
                                              &TPSAdvSmoke::Class, &TBillboard::Class, &TSmokeTrace::Class,
                                              &T3DLine::Class, &TFXExplosion::Class,
                                              // Scenery.
                                              &TTree::Class, &TColoredTree::Class, &TDome::Class,
                                              &TFXDome::Class, &TPlane::Class, &TGrid::Class, &TFader::Class,
                                              &TBackground::Class,
                                              // GUI.
                                              &TGUI::Class, &TGUICursor::Class, &TGUIItem::Class, &TGUIPoint::Class,
                                              &TGUILine::Class, &TPanel::Class, &TLabel::Class, &TButton::Class,
                                              &TSwitchButton::Class, &TSwitchLabel::Class, &TSlider::Class,
                                              &TFrame::Class, &TFramedButton::Class, &TEditor::Class,
                                              &TZoomingMessage::Class, &TList::Class, &TTable::Class,
                                              &TMessagesList::Class};
  // The array's size comes from its initialiser, so adding an entry needs no other change here,
  // and the span takes that size through the conversion.
  return classes;
}
