/*
 * Connects the launcher window's layout to its code. The constructor registers the handlers by
 * name, componentsCreated then looks up the built controls and makes commands_, and FormCreate
 * fills the introduction view. The click handlers pass straight on to commands_ without testing
 * it, so componentsCreated must have run before a button can be pressed.
 */
#include "app/win/jov80p.h"

#include "intro/win/introduction_view.h"

namespace jov::app {

TForm2::TForm2(const forms::ControlRegistry& registry) : Form(registry) {
    addHandler("FormCreate", &TForm2::FormCreate);
    addHandler("AdvGlassButton1Click", &TForm2::AdvGlassButton1Click);
    addHandler("AdvGlassButton2Click", &TForm2::AdvGlassButton2Click);
    addHandler("AdvGlassButton3Click", &TForm2::AdvGlassButton3Click);
    addHandler("AdvGlassButton6Click", &TForm2::AdvGlassButton6Click);
}

void TForm2::componentsCreated() {
    AdvSmoothPanel1 = find<forms::Control>("AdvSmoothPanel1");
    AdvSmoothLabel1 = find<forms::Control>("AdvSmoothLabel1");
    AdvGlassButton1 = find<forms::Control>("AdvGlassButton1");
    AdvGlassButton2 = find<forms::Control>("AdvGlassButton2");
    AdvGlassButton3 = find<forms::Control>("AdvGlassButton3");
    AdvGlassButton6 = find<forms::Control>("AdvGlassButton6");
    RichViewEdit1 = find<forms::Control>("RichViewEdit1");
    RVStyle1 = findComponent("RVStyle1");
    // The callback captures this, so it may run only while the form lives; the form owns
    // commands_.
    commands_ = std::make_unique<launch::LaunchCommands>(modulePath_, shell_, reinterpret_cast<launch::WindowHandle>(hwnd()),
                                                         [this] { close(); });
}

void TForm2::FormCreate() { loadIntroduction(); }

void TForm2::loadIntroduction() {
    // The view is null when the control is absent or castTo yields null, and then no introduction
    // is loaded.
    if (auto* view = RichViewEdit1 ? static_cast<widgets::RichViewControl*>(RichViewEdit1->castTo(widgets::RichViewControl::kKind))
                                   : nullptr)
        intro::loadIntroduction(*view, launch::programFolder(modulePath_));
}

void TForm2::AdvGlassButton1Click() { commands_->AdvGlassButton1Click(); }

void TForm2::AdvGlassButton2Click() { commands_->AdvGlassButton2Click(); }

void TForm2::AdvGlassButton3Click() { commands_->AdvGlassButton3Click(); }

void TForm2::AdvGlassButton6Click() { commands_->AdvGlassButton6Click(); }

}  // namespace jov::app
