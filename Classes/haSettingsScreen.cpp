/*
 * Builds the settings layer and carries out what its buttons ask for. init lays out the title, one
 * menu with the back, credits and file buttons, and the separate menu of toggles; onEnter then
 * decides at each showing whether the two file buttons are available. Export and import both end
 * in ShowNote, which keeps a single note over the screen. Import reaches it through the screen
 * manager and not through this object, because importing may replace the screen.
 */
#include "haSettingsScreen.h"

#include "haAligmentManager.h"
#include "haButtons.h"
#include "haLocalizationManager.h"
#include "haProgressFile.h"
#include "haScreenManager.h"
#include "haSettingsMenu.h"
#include "scene/Actions.h"
#include "scene/Label.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"

namespace {

constexpr int kTitle = 3;
constexpr int kAuthorsCaption = 55;
constexpr int kExportCaption = 1590;
constexpr int kImportCaption = 1591;
// A row of two buttons a little smaller than the small ones, between the speeds and the back button.
constexpr float kTransferRow = 0.155f;
constexpr float kTransferScale = 0.82f;
constexpr float kNoteWidthFraction = 0.86f;
constexpr float kNoteSeconds = 5;

}  // namespace

haSettingsScreen* haSettingsScreen::create() { return eng::create<haSettingsScreen>(); }

bool haSettingsScreen::init() {
    if (!eng::Layer::init()) return false;
    haButtons::AddBackground(this);
    haButtons::AddTitle(this, kTitle, 0.91f, 0);
    eng::Menu* buttons = haButtons::AddMenu(this, 0);
    haButtons::AddBackButton(buttons, [this] { backCallback(); });
    eng::MenuItem* authors = haButtons::MakeSmallButton(kAuthorsCaption, [this] { authorsCallback(); });
    authors->setPosition(haButtons::MenuPoint(0.75f, 0.06f));
    buttons->addChild(authors);
    exportItem = haButtons::MakeSmallButton(kExportCaption, [this] { exportCallback(); });
    importItem = haButtons::MakeSmallButton(kImportCaption, [this] { importCallback(); });
    const float transferColumns[] = {0.27f, 0.73f};
    // Export takes the column at 0.27 and import the one at 0.73, mirrored about the middle of the
    // row.
    for (int i = 0; i < 2; ++i) {
        eng::MenuItem* item = i == 0 ? exportItem : importItem;
        item->setScale(kTransferScale * haAligmentManager::Instance()->scale);
        item->setPosition(haButtons::MenuPoint(transferColumns[i], kTransferRow));
        buttons->addChild(item);
    }
    haButtons::FitCaptionsAlike({exportItem, importItem});
    settingsMenu = haSettingsMenu::create();
    addChild(settingsMenu, 0);
    setBackKeyEnabled(true);
    return true;
}

void haSettingsScreen::onEnter() {
    // Decided at each entry and not in init, since inBattle can differ from one showing to the
    // next. The buttons are disabled as well as hidden.
    const bool outsideBattle = !haScreenManager::Instance()->inBattle;
    for (eng::MenuItem* item : {exportItem, importItem}) {
        item->setVisible(outsideBattle);
        item->setEnabled(outsideBattle);
    }
    eng::Layer::onEnter();
}

void haSettingsScreen::keyBackClicked() {
    // A key press goes through no button, and backCallback makes no click of its own, so it is
    // made here.
    haButtons::Click();
    backCallback();
}

void haSettingsScreen::backCallback() {
    haScreenManager* screens = haScreenManager::Instance();
    screens->SetScene(screens->GetReturnScene());
}

void haSettingsScreen::authorsCallback() { haScreenManager::Instance()->SetScene(haScreenManager::Scenes::AuthorsScene); }

void haSettingsScreen::exportCallback() {
    const std::string path = haProgressFile::DefaultPath();
    const haProgressFile::Outcome outcome = haProgressFile::Export(path);
    // The path is worth showing only when the file was written and no hook is set to hand it over;
    // a failed export shows its message alone.
    const bool saidWhere = outcome == haProgressFile::Outcome::Done && !haProgressFile::OfferHook();
    ShowNote(haProgressFile::MessageOf(outcome, true), saidWhere ? path : "");
}

void haSettingsScreen::importCallback() {
    // With a hook set, this returns before anything is imported, and the note waits until
    // ImportFrom gets the picked file.
    if (haProgressFile::PickHook())
        haProgressFile::PickHook()();
    else
        ImportFrom(haProgressFile::DefaultPath());
}

void haSettingsScreen::ImportFrom(const std::string& path) {
    const haProgressFile::Outcome outcome = haProgressFile::Import(path);
    // Looked up only after Import has returned, as a layer fetched earlier could be the one it
    // replaced. If the lookup gives no settings screen, the import stands but no note is shown.
    auto* screen = dynamic_cast<haSettingsScreen*>(
        haScreenManager::Instance()->GetLayer(haScreenManager::Scenes::SettingsScene));
    if (screen) screen->ShowNote(haProgressFile::MessageOf(outcome, false),
                                 outcome == haProgressFile::Outcome::NoFile ? path : "");
}

void haSettingsScreen::ShowNote(int stringId, const std::string& detail) {
    // At most one note exists: the old one goes, faded or not, before the pointer is overwritten
    // below.
    if (note) removeChild(note, true);
    const haAligmentManager* metrics = haAligmentManager::Instance();
    std::string text = haLocalizationManager::Instance()->GetString(stringId);
    if (!detail.empty()) text += "\n" + detail;
    const float width = kNoteWidthFraction * metrics->size.width;
    const float fontSize = haButtons::FittingFontSize(text, haButtons::kTextFont, metrics->textFontSize, width);
    note = eng::Label::create(text, haButtons::kTextFont, fontSize, eng::Size(width, 0), eng::TextAlignment::Center);
    note->setPosition(metrics->At(0.5f, 0.5f));
    haButtons::AddBacking(note, -0.2f, 1.2f);
    addChild(note, 5);
    // Faded out, it stays until the next note takes its place.
    note->runAction(eng::Sequence::create({eng::DelayTime::create(kNoteSeconds), eng::FadeOut::create(0.4f)}));
}
