// The by-name links to the form switcher, each declared once (see game/base/Link.h).
//
// It is not in the build yet: the link test lists them as expected-missing until they land here.
#pragma once
#include "game/base/Link.h"

namespace vehiclelinks {

// The transformation controller on the game manager: walking, flying and driving forms.
inline const glink::Type Tranformation{"Tranformation"};
inline const glink::Field<bool> Tranformation_flying{"Tranformation", "flying"};
inline const glink::Op Tranformation_freeze{"Tranformation", "freeze"};
inline const glink::Op Tranformation_unFreeze{"Tranformation", "unFreeze"};
inline const glink::Op Tranformation_RotCamSwitch{"Tranformation", "RotCamSwitch"};
inline const glink::Op Tranformation_flySetting{"Tranformation", "flySetting"};
inline const glink::Op Tranformation_showDriveButton{"Tranformation", "showDriveButton", vz::ArgKind::Object};
inline const glink::Op Tranformation_hideDriveButton{"Tranformation", "hideDriveButton"};

}  // namespace vehiclelinks
