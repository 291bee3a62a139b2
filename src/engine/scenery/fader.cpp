// The fader's levels from tick to tick.
#include "engine/scenery/fader.h"

#include "engine/scenery/scenery_properties.h"

// Registers the class name with the factory that creates a TFader.
const TItemClass TFader::Class = {"TFader", CreateItemOf<TFader>};

int32_t TFader::SetProperties(const TProperties& List) {
  using namespace scenery_property;
  TItem::SetProperties(List);
  // The colour goes through SetFadeColour, so loading properties also resets the fade to Idle at
  // level 1.
  SetFadeColour(uint32_t(GetPropertyValue(List, Color, int32_t(FadeColour))));
  FadeInSpeed = GetPropertySingle(List, FadeinSpeed, FadeInSpeed);
  FadeOutSpeed = GetPropertySingle(List, FadeoutSpeed, FadeOutSpeed);
  Flash = GetPropertyBool(List, scenery_property::Flash, Flash);
  return 0;
}

void TFader::GetProperties(TProperties& List) const {
  using namespace scenery_property;
  TItem::GetProperties(List);
  AddProperty(List, Color, ptColor, int32_t(FadeColour));
  AddSingleProperty(List, FadeinSpeed, FadeInSpeed);
  AddSingleProperty(List, FadeoutSpeed, FadeOutSpeed);
  AddProperty(List, scenery_property::Flash, ptBoolean, Flash);
}

void TFader::SetFadeColour(uint32_t C) {
  FadeColour = C;
  FadeState = fade_state::Idle;
  FadeLevel = 1;
}

void TFader::Show() {
  TItem::Show();
  FadeState = fade_state::FadingIn;
  // Showing restarts the fade-in from the current FadeLevel; the Processed flag is set alongside.
  Flags |= item_flag::Processed;
}

void TFader::Hide() {
  // From Idle the fade-out starts at full level; during a fade-in it carries on from the level
  // reached.
  if (FadeState == fade_state::Idle) FadeLevel = 1;
  FadeState = fade_state::FadingOut;
}

bool TFader::Process() {
  const bool result = TItem::Process();
  // A speed of 0 or below would never arrive: such a fade ends at once.
  if (FadeState == fade_state::FadingIn) {
    // The step is taken only while level + speed stays below 1; speed 0.25 at 0.6 goes to 0.85,
    // then 0.75 > 0.85 fails and the level is set to 1.
    if (FadeInSpeed > 0 && 1 - FadeInSpeed > FadeLevel) {
      FadeLevel += FadeInSpeed;
    } else {
      FadeLevel = 1;
      FadeState = fade_state::Idle;
      // A flashing fader turns straight into a fade-out from level 1.
      if (Flash) Hide();
    }
  } else if (FadeState == fade_state::FadingOut) {
    // Speed 0.3 at level 0.5 gives 0.2; at 0.2 the test fails and the level becomes 0.
    if (FadeOutSpeed > 0 && FadeLevel > FadeOutSpeed) {
      FadeLevel -= FadeOutSpeed;
    } else {
      FadeLevel = 0;
      FadeState = fade_state::Idle;
      // TItem::Hide is called directly, because TFader::Hide would only restart the fade-out.
      TItem::Hide();
    }
  }
  return result;
}
