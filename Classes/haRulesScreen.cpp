#include "haRulesScreen.h"

#include <cstdio>

#include "haAligmentManager.h"
#include "haButtons.h"
#include "haScreenManager.h"
#include "haScrollList.h"
#include "scene/Label.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"

namespace {

constexpr int kTitle = 4;
constexpr int kFirstPageText = 1400;
// The band the back button sits in at the end of the column, in button heights.
constexpr float kButtonBand = 2.3f;

std::string PagePicture(int page) {
    char path[48];
    std::snprintf(path, sizeof path, "rules/rules_pic_%02d.jpg", page);
    return path;
}

}  // namespace

haRulesScreen* haRulesScreen::create() { return eng::create<haRulesScreen>(); }

bool haRulesScreen::init() {
    if (!eng::Layer::init()) return false;
    const haAligmentManager* metrics = haAligmentManager::Instance();
    haButtons::AddBackground(this);

    list = haScrollList::create();
    list->setPosition(metrics->At(0.5f, 0.5f));
    list->addChild(haButtons::MakeLabel(kTitle, haButtons::kTitleFont, metrics->titleFontSize));
    for (int page = 1; page <= kPages; ++page) {
        list->AddPicture(PagePicture(page));
        list->AddParagraph(kFirstPageText + page - 1);
    }

    // A menu sits at the screen centre; in the column it keeps the column's x, so its button
    // at -0.25 W lands at the usual place of back.
    eng::Menu* buttons = eng::Menu::create();
    eng::MenuItem* back = haButtons::MakeSmallButton(haButtons::kBackCaption, [this] { backCallback(); });
    back->setPosition(metrics->At(-0.25f, 0.04f));
    buttons->addChild(back);
    buttons->setPositionX(0);
    buttons->setContentSize(eng::Size(metrics->size.width, kButtonBand * back->getContentSize().height * back->getScaleY()));
    list->addChild(buttons);
    list->ReorderItems();
    // The rules carry their own buttons at their end: only the frame bounds them.
    list->ClipTo(haScrollList::kFrameBottomFraction, haScrollList::kFrameTopFraction);

    addChild(list, 1, kListTag);
    setBackKeyEnabled(true);
    return true;
}

void haRulesScreen::keyBackClicked() {
    haButtons::Click();
    backCallback();
}

void haRulesScreen::backCallback() {
    haScreenManager* screens = haScreenManager::Instance();
    screens->SetScene(screens->GetReturnScene());
}
