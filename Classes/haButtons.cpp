#include "haButtons.h"

#include "haAligmentManager.h"
#include "haLocalizationManager.h"
#include "haSoundManager.h"
#include "scene/Label.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"

void haButtons::Click() { haSoundManager::Instance()->PlayClick(); }

eng::MenuItem* haButtons::MakeButton(const std::string& normalPicture, const std::string& pressedPicture,
                                     int captionStringId, std::function<void()> action) {
    eng::MenuItem* item = eng::MenuItem::create(normalPicture, pressedPicture, [action](eng::MenuItem*) {
        Click();
        if (action) action();
    });
    const haAligmentManager* metrics = haAligmentManager::Instance();
    item->setScale(metrics->scale);
    // The item's scale already applies to its caption.
    item->setCaption(eng::Label::create(haLocalizationManager::Instance()->GetString(captionStringId), kLabelFont,
                                        metrics->labelFontSize));
    return item;
}

eng::MenuItem* haButtons::MakeSmallButton(int captionStringId, std::function<void()> action) {
    return MakeButton(kSmallButton, kSmallButtonPressed, captionStringId, std::move(action));
}

eng::MenuItem* haButtons::MakeBigButton(int captionStringId, std::function<void()> action) {
    return MakeButton(kBigButton, kBigButtonPressed, captionStringId, std::move(action));
}

eng::Menu* haButtons::AddMenu(eng::Node* parent, int zOrder) {
    eng::Menu* menu = eng::Menu::create();
    parent->addChild(menu, zOrder);
    return menu;
}

eng::Vec2 haButtons::MenuPoint(float widthFraction, float heightFraction) {
    return haAligmentManager::Instance()->At(widthFraction - 0.5f, heightFraction - 0.5f);
}

eng::MenuItem* haButtons::AddBackButton(eng::Menu* menu, std::function<void()> action) {
    eng::MenuItem* item = MakeSmallButton(kBackCaption, std::move(action));
    item->setPosition(MenuPoint(0.25f, 0.06f));
    menu->addChild(item);
    return item;
}

eng::MenuItem* haButtons::AddNextButton(eng::Menu* menu, std::function<void()> action) {
    eng::MenuItem* item = MakeSmallButton(kNextCaption, std::move(action));
    item->setPosition(MenuPoint(0.75f, 0.06f));
    menu->addChild(item);
    return item;
}

eng::Label* haButtons::MakeLabel(int stringId, const char* font, float fontSize) {
    return eng::Label::create(haLocalizationManager::Instance()->GetString(stringId), font,
                              fontSize * haAligmentManager::Instance()->scale);
}

eng::Label* haButtons::AddTitle(eng::Node* parent, int stringId, float heightFraction, int zOrder) {
    const haAligmentManager* metrics = haAligmentManager::Instance();
    eng::Label* title = MakeLabel(stringId, kTitleFont, metrics->titleFontSize);
    title->setPosition(metrics->At(0.5f, heightFraction));
    parent->addChild(title, zOrder);
    return title;
}

eng::Sprite* haButtons::AddBackground(eng::Node* parent, const std::string& picture, int zOrder) {
    const haAligmentManager* metrics = haAligmentManager::Instance();
    eng::Sprite* background = eng::Sprite::create(picture);
    background->setPosition(metrics->At(0.5f, 0.5f));
    background->setScale(metrics->scale);
    parent->addChild(background, zOrder);
    return background;
}
