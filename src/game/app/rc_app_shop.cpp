// The shop between levels: every player in turn, computer players buying by
// themselves and a person choosing on the "Shop" screen; then the tanks get
// what their players own.
#include <algorithm>
#include <cstdio>

#include "engine/audio/dx8_audio_manager.h"
#include "engine/gui/gui.h"
#include "engine/gui/panels.h"
#include "engine/gui/slider.h"
#include "engine/gui/text_items.h"
#include "game/app/auto_shop.h"
#include "game/app/player_ammo.h"
#include "game/app/rc_app.h"
#include "game/game_ammo.h"
#include "game/game_world.h"
#include "game/tank.h"

namespace {

// Items ShopItem00 .. ShopItem18; an item's number is also its ammo index in GetAmmo.
constexpr int32_t kShopItems = 19;

std::string ShopItemName(int32_t index) {
  char name[16];
  // "%02d" makes every name for 0..99 exactly 10 characters, as ShopIndexOf requires; 7 gives
  // "ShopItem07".
  std::snprintf(name, sizeof name, "ShopItem%02d", index);
  return name;
}

void SetText(TItem* item, const std::string& text) {
  // Items that are not labels, or are missing, are left as they are.
  if (auto* label = dynamic_cast<TLabel*>(item)) label->SetText(text);
}

}  // namespace

// Returns true when a person's shop screen is shown, and false once every slot up to PlayerCount
// has been served. Slots turned Off are skipped, and computer players buy at once in AIShop. With
// AutoShop every player is served this way, so the loop never stops for a person.
bool TRCApp::ShopStep() {
  TGameWorld& game = *GameWorld();
  // Always past the slot just served: a person's "OK" moves on.
  for (ShopPlayer = ShopPlayer < 0 ? 0 : ShopPlayer + 1; ShopPlayer < PlayerCount; ++ShopPlayer) {
    TPlayer& player = Players[size_t(ShopPlayer)];
    if (player.Kind == player_kind::Off) continue;
    if (!AutoShop && (player.Kind == tank_controller::Human || player.Kind == player_kind::Unset)) {
      SetState(rc_state::Shop);
      return true;
    }
    AIShop(player, game);
  }
  return false;
}

void TRCApp::FinishShopping() {
  // Play is entered before ammo is handed out; every player with a tank is equipped, whatever the
  // slot count.
  SetState(gui_state::Play);
  for (TPlayer& player : Players)
    if (player.Tank) GiveAmmoToTank(player, *player.Tank);
}

TPlayer* TRCApp::ShoppingPlayer() {
  // Null while ShopPlayer is -1, or when it lies outside the slots.
  return ShopPlayer >= 0 && ShopPlayer < kPlayerSlots ? &Players[size_t(ShopPlayer)] : nullptr;
}

void TRCApp::OpenShop() {
  // No item is selected on opening, so the hint shows in place of a description or a buy frame.
  ShopSelected_ = -1;
  ShowItem("ShopHintFrame");
  HideItem("ShopDescFrame");
  HideItem("ShopBuyFrame");
  if (const TPlayer* player = ShoppingPlayer()) SetItemPlainText("ShopCurrentPlayer", player->Name);
  FillShop();
}

void TRCApp::FillShop() {
  TPlayer* player = ShoppingPlayer();
  TGameWorld& game = *GameWorld();
  for (int32_t i = 0; i < kShopItems; ++i) {
    TGUIItem* item = FindGUIItem(ShopItemName(i));
    if (!item) continue;
    // Each item is hidden first and shown again only for an existing ammo kind marked
    // VisibleInShop.
    item->Hide();
    // A data set with fewer kinds leaves their items hidden.
    const TACAmmo* ammo = game.GetAmmo(i);
    if (!ammo || !ammo->VisibleInShop) continue;
    item->Show();
    if (auto* icon = dynamic_cast<TPanel*>(item->FindChild("IconPanel", true))) icon->SetFrame(ammo->UVFrame);
    SetText(item->FindChild("Price", true), "$" + std::to_string(ammo->Price));
    const int32_t* count = player ? PlayerAmmoCount(*player, game, i) : nullptr;
    SetText(item->FindChild("Count", true), std::to_string(count ? *count : 0));
  }
  SetItemText("ShopMoney", "$" + std::to_string(player ? player->Money : 0));
  const bool person = player && player->Kind == tank_controller::Human;
  if (person) {
    ShowItem("SellingPanel");
  } else {
    HideItem("SellingPanel");
  }
  // A person may leave the shop only once what they own is worth at least 1; for a computer player
  // the button stays disabled.
  if (person && InventoryValue(*player, game, shop_bits::All) >= 1)
    EnableItem("ShopOKBut");
  else
    DisableItem("ShopOKBut");
}

void TRCApp::ShowShopDescription(int32_t index) {
  // The description variants follow the shop item order.
  if (auto* descriptions = dynamic_cast<TSwitchLabel*>(FindGUIItem("ShopItemDesc"))) descriptions->SetVariant(index);
  ShowItem("ShopDescFrame");
  HideItem("ShopHintFrame");
}

void TRCApp::HoverShopItem(const std::string& name, bool entered) {
  const int32_t index = ShopIndexOf(name);
  if (index < 0) return;
  // Leaving an item brings back the selected item's description, or the hint when nothing is
  // selected.
  if (entered) {
    ShowShopDescription(index);
  } else if (ShopSelected_ < 0) {
    HideItem("ShopDescFrame");
    ShowItem("ShopHintFrame");
  } else {
    ShowShopDescription(ShopSelected_);
  }
}

int32_t TRCApp::ShopIndexOf(const std::string& name) const {
  // Only an exact "ShopItemNN" name with NN below 19 counts: "ShopItem19" and "ShopItem07Price"
  // both give -1.
  const int32_t index = name.size() == 10 ? ItemNumber(name, "ShopItem") : -1;
  return index < kShopItems ? index : -1;
}

int32_t TRCApp::AffordableCount() {
  const TPlayer* player = ShoppingPlayer();
  const TACAmmo* ammo = ShopSelected_ >= 0 ? GameWorld()->GetAmmo(ShopSelected_) : nullptr;
  // Whole pieces only: 250 money at a price of 60 affords 4. Without a player, a selection or a
  // positive price the answer is 0.
  return player && ammo && ammo->Price > 0 ? std::max(0, player->Money / ammo->Price) : 0;
}

void TRCApp::SetShopCount(int32_t count) {
  // The count stays within 0..what the money pays for.
  ShopCount_ = std::clamp(count, 0, AffordableCount());
  SetItemText("ShopCount", std::to_string(ShopCount_));
  if (auto* slider = dynamic_cast<TSlider*>(FindGUIItem("ShopCountSlider"))) {
    // The slider's maximum never drops below 1, even when nothing is affordable.
    slider->SetMaxValue(std::max(1, AffordableCount()));
    if (slider->Value != ShopCount_) slider->SetValue(ShopCount_);
  }
}

bool TRCApp::OnShopClick(TGUIItem& item) {
  const std::string& name = item.Name;
  TPlayer* player = ShoppingPlayer();
  TGameWorld& game = *GameWorld();
  if (const int32_t index = ShopIndexOf(name); index >= 0) {
    const TACAmmo* ammo = game.GetAmmo(index);
    if (!ammo) return true;
    ShopSelected_ = index;
    ShowShopDescription(index);
    SetItemText("ShopItemPrice", "$" + std::to_string(ammo->Price));
    ShowItem("ShopBuyFrame");
    // Buying starts at one piece, or at 0 when even one is beyond the money.
    SetShopCount(1);
  } else if (name == "ShopCountIncBut" || name == "ShopCountDecBut" || name == "ShopMaxBut") {
    // Max jumps to all that is affordable; plus and minus move by one and are clamped by
    // SetShopCount.
    SetShopCount(name == "ShopMaxBut" ? AffordableCount() : ShopCount_ + (name == "ShopCountIncBut" ? 1 : -1));
  } else if (name == "ShopBuyBut") {
    const TACAmmo* ammo = ShopSelected_ >= 0 ? game.GetAmmo(ShopSelected_) : nullptr;
    if (!player || !ammo) return true;
    // At most what the money pays for, and the player gets what it paid for.
    BuyAmmo(*player, game, ShopSelected_, int64_t(std::min(ShopCount_, AffordableCount())) * ammo->Price);
    FillShop();
    // The money has dropped, so the count is clamped again to the new limit.
    SetShopCount(ShopCount_);
    game.PlaySound("ShopBuy");
  } else if (name == "ShopOKBut") {
    // When another person must shop, ShopStep has already shown their screen.
    if (ShopStep()) return true;
    FinishShopping();
    // The help screen is shown once, after the first shop, and the first-start setting is then
    // cleared.
    if (Settings.FirstStart.Index() == 1) {
      ShowItem("Help");
      Settings.FirstStart.Select(0);
    }
  } else {
    return false;
  }
  return true;
}
