#pragma once

#include "navigation/SubActivity.h"

namespace vitrina {

namespace ui {
class Text;
}

// The contact page of the drawer: the app's version, a terms link and a rate-the-app link.
// UI thread only.
class ContactManager : public SubActivity {
 public:
  // Set by the screen construction: receives the version text in the creation step.
  ui::Text* version = nullptr;

  // Bound to controls. _GoTerms opens the terms page, _RateApp the app's page in the store; each
  // does nothing when its address has no settings. _Contact does nothing.
  void _GoTerms();
  void _RateApp();
  void _Contact();

 protected:
  void Awake() override;
};

}  // namespace vitrina
