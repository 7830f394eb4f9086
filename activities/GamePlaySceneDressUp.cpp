/*
 * Runs the dress-up stage as a cycle of arming and disarming buttons: a girl button brings in that
 * girl's row, a category button or page arrow fills the grid, and a thumbnail puts the item on.
 * selectedGirl, selectedCategory and gridPage carry the choice from step to step, and openGrid
 * turns them into four visible thumbnails. buildActivity creates and looks up the nodes that
 * placeActivity then adds and hides, so it has to run first. A step that disarms buttons leaves a
 * later one to arm them again: chooseGirl relies on its two scripts, openGrid on wearItem.
 */
#include "activities/GamePlaySceneDressUp.h"

#include "activities/PrincessRig.h"
#include "activities/SavingCamera.h"
#include "engine/actions/Action.h"
#include "engine/base/Random.h"
#include "engine/content/ParticleSystem.h"
#include "engine/content/SceneFile.h"
#include "engine/content/Timeline.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr const char* randomSpeechFolder = "dress-up/speaking/";
constexpr int randomSpeechCount = 4;  // lines 0..3 (1..4 are also the items')

// The scene's own scripts that are stopped alone (ActivityScene::runNamed).
constexpr const char* randomLinesScript = "randomLines";
constexpr const char* categoryArmingScript = "categoryArming";

}  // namespace

engine::Scene* GamePlaySceneDressUp::createScene() { return createActivityScene<GamePlaySceneDressUp>(); }

GamePlaySceneDressUp* GamePlaySceneDressUp::create(engine::PhysicsWorld* world) {
    return createLayer<GamePlaySceneDressUp>(world);
}

std::string GamePlaySceneDressUp::itemPicture(Category category, int number) {
    return categoryRows[size_t(category)].itemFolder + std::to_string(number) + ".png";
}

std::string GamePlaySceneDressUp::thumbnailPicture(Category category, int number) {
    return categoryRows[size_t(category)].thumbnailFolder + std::to_string(number) + ".png";
}

std::string GamePlaySceneDressUp::thumbnailName(Category category, int number) {
    std::string folder = categoryRows[size_t(category)].thumbnailFolder;  // "dressUp/smallCaps/"
    // The trailing slash has to go first, or rfind would stop at it and leave only the number.
    // "dressUp/smallTire/" with 12 becomes "smallTire12".
    folder.pop_back();
    return folder.substr(folder.rfind('/') + 1) + std::to_string(number);
}

// --- building and placing ---------------------------------------------------------------

void GamePlaySceneDressUp::buildActivity() {
    sceneRoot = engine::SceneFile::createNode(frameRow.sceneFile);
    for (size_t g = 0; g < girls.size(); ++g) {
        Girl& girl = girls[g];
        addEyeLens(sceneRoot->childByName(girlRows[g].node));
        // Stops before swimRings, whose wornNode is nullptr and cannot be appended to a string.
        // The path starts at the rig, as in "girl5/centerBone/lowerDress1".
        for (int c = caps; c <= lowerDresses; ++c) {
            girl.worn[size_t(c)] = findSprite(std::string(girlRows[g].node) + "/" + categoryRows[size_t(c)].wornNode);
        }
        girl.button = sceneRoot->childByName(girlRows[g].button);
        for (int c = 0; c < categoryCount; ++c) {
            for (int n = 1; n <= itemCount; ++n) {
                engine::Sprite* thumbnail = engine::Sprite::create(thumbnailPicture(Category(c), n));
                thumbnail->setName(thumbnailName(Category(c), n));
                // Items that share a slot lie on top of each other, one per page: 2, 6 and 10 all
                // sit in slot 1. Visibility alone decides which one is seen.
                thumbnail->setPosition(gridSlots[size_t((n - 1) % pageSize)]);
                thumbnail->setVisible(false);
                holdUntilEntry(thumbnail);
                girl.thumbnails[size_t(c)][size_t(n - 1)] = thumbnail;
                // The number weighs most, then the girl, then the category. Item 3 of the second
                // girl's lower dresses goes to ((2 * 2) + 1) * 4 + 2 = 22, and the last index is
                // (11 * 2 + 1) * 4 + 3 = 95, which exactly fills the table.
                thumbnailsInHitOrder[size_t(((n - 1) * girlCount + int(g)) * categoryCount + c)] = {thumbnail, int(g), c, n};
            }
        }
    }
    // The first girl comes without the pool-day things of the other levels in her hair.
    PrincessRig::hidePoolDayHair(sceneRoot->childByName(girlRows[0].node), {.drops = true, .rollers = true});
    tire = findSprite("tire");
    itemsGrid = sceneRoot->childByName("itemsGrid");
    upArrow = sceneRoot->childByName("up");
    downArrow = sceneRoot->childByName("down");
    pulseGirlButtons();
}

void GamePlaySceneDressUp::placeActivity() {
    addChild(sceneRoot, 1);
    for (engine::Node* node : {itemsGrid, upArrow, downArrow}) {
        if (node) node->setVisible(false);
    }
    for (Girl& girl : girls) {
        for (auto& category : girl.thumbnails) {
            // The thumbnails are children of the layer, not of itemsGrid, so hiding the grid does
            // not hide them. openGrid and closeGrid have to switch them separately.
            for (engine::Sprite* thumbnail : category) addChild(thumbnail, 2);
        }
    }
    savingCamera = &addSavingCamera(cameraAt, cameraZ);
    for (const char* name : {"selecUpperDress", "selecLowerDress", "selecTire"}) {
        if (engine::Node* copy = findNode(name)) copy->setVisible(false);
    }
}

void GamePlaySceneDressUp::startActivity() {
    for (const GirlRow& row : girlRows) {
        // The second wait is the difference of the two delays, so blinkAfter must not be smaller
        // than lipsAfter. The first girl speaks at 3 s and blinks from 3 + 1 = 4 s; the second
        // does both at 2.5 s.
        script()
            .wait(row.lipsAfter)
            .play(row.lips, row.lipsAnimation)
            .wait(row.blinkAfter - row.lipsAfter)
            .loop(row.eyes, row.blinkAnimation)
            .runOn(findNode(row.node));
    }
    sayRandomLines();
    armGirlButtons();
}

// --- the random speech -----------------------------------------------------------------------

void GamePlaySceneDressUp::sayRandomLines() {
    // One line 3 s after the entry, then one every 13 s, as long as the scene is shown.
    engine::FiniteAction* round =
        script()
            .wait(1.0f)
            .then([this] { speechNumber = engine::Random::next() % randomSpeechCount; })
            .wait(2.0f)
            .then([this] { playEffect(randomSpeechFolder + std::to_string(speechNumber) + ".mp3"); })
            .wait(10.0f)
            .build();
    runNamed(randomLinesScript, this, engine::repeatForever(round));
}

void GamePlaySceneDressUp::onExitTransitionDidStart() {
    // Whichever way the scene leaves, it says nothing more during the fade.
    stopNamed(randomLinesScript);
    ActivityScene::onExitTransitionDidStart();
}

// --- choosing a girl ---------------------------------------------------------------------------

void GamePlaySceneDressUp::armGirlButtons() {
    for (int g = 0; g < girlCount; ++g) arm(girlButtonTools[size_t(g)], [this, g] { chooseGirl(g); });
}

void GamePlaySceneDressUp::disarmGirlButtons() {
    for (const Tool& tool : girlButtonTools) disarm(tool);
}

void GamePlaySceneDressUp::pulseGirlButtons() {
    // Her own beat: 0.6 then back to 0.5, 0.5 s each under one back-out curve, then 3 s still.
    for (Girl& girl : girls) {
        if (!girl.button) continue;
        // Clears a beat that may still be running, since closeGrid and chooseGirl call this again
        // and two loops would fight over the scale.
        girl.button->stopAllActions();
        engine::FiniteAction* beat = engine::eased(
            engine::Ease::BackOut, engine::sequence({engine::scaleTo(0.5f, 0.6f), engine::scaleTo(0.5f, 0.5f)}));
        girl.button->runAction(engine::repeatForever(engine::sequence({beat, engine::wait(3.0f)})));
    }
}

void GamePlaySceneDressUp::stopGirlButtons() {
    for (Girl& girl : girls) {
        if (!girl.button) continue;
        girl.button->stopAllActions();
        // A beat stopped halfway would leave the button somewhere between 0.5 and 0.6, so the
        // resting size is put back.
        girl.button->setScale(0.5f);
    }
}

void GamePlaySceneDressUp::chooseGirl(int index) {
    // The frame has clicked.
    stopGirlButtons();
    // The camera stays off after a new choice until wearItem arms it again.
    savingCamera->disarm();
    disarmGirlButtons();
    // Neither girl's row answers until the chosen one's has slid in.
    disarmCategoryRows();
    selectedGirl = index;
    for (size_t g = 0; g < girlRows.size(); ++g) {
        const GirlRow& row = girlRows[g];
        playNow(row.row, int(g) == index ? row.rowMovesIn : row.rowMovesOut);
    }

    // She steps to the middle, then the other girl goes below the screen; the girl
    // buttons answer again after the two moves.
    const GirlRow& chosen = girlRows[size_t(index)];
    // 1 - index names the other girl only while there are exactly two.
    const GirlRow& other = girlRows[size_t(1 - index)];
    // The two moves take 0.5 s each, so the girl buttons are back after 1.0 s while the categories
    // wait 2.66 s. In the 1.66 s between, the child can already choose again, which is why the
    // arming script below has a name and can be replaced.
    script()
        .moveTo(girlMoveSeconds, chosen.chosenAt)
        .start(findNode(other.node), engine::moveTo(girlMoveSeconds, other.awayAt))
        .wait(girlMoveSeconds)
        .then([this] {
            pulseGirlButtons();
            armGirlButtons();
        })
        .runOn(findNode(chosen.node));

    // Her categories answer once her row is in. A choice made meanwhile replaces this
    // one: the row of a girl who is no longer chosen is never armed.
    runNamed(categoryArmingScript, sceneRoot,
             script().wait(categoriesArmAfter).then([this, index] { armCategories(index); }));
}

// Starts the row's loop as well as its buttons. After a flight wearItem calls armCategoryRow
// alone, because putOn has already restarted the loop.
void GamePlaySceneDressUp::armCategories(int index) {
    loopNow(girlRows[size_t(index)].row, girlRows[size_t(index)].rowArmed);
    armCategoryRow(index);
}

void GamePlaySceneDressUp::armCategoryRow(int index) {
    for (int c = 0; c < categoryCount; ++c) {
        arm(categoryTools[size_t(index)][size_t(c)], [this, index, c] { openCategory(index, c); });
    }
}

void GamePlaySceneDressUp::disarmCategoryRows() {
    for (const auto& row : categoryTools) {
        for (const Tool& tool : row) disarm(tool);
    }
}

// --- the grid -------------------------------------------------------------------------------------

void GamePlaySceneDressUp::gridFun() { openGrid(0); }
void GamePlaySceneDressUp::gridFun1() { openGrid(1); }
void GamePlaySceneDressUp::gridFunOut() { closeGrid(0); }
void GamePlaySceneDressUp::GridFunOut1() { closeGrid(1); }

void GamePlaySceneDressUp::openCategory(int girl, int category) {
    if (!firstPressThisStep()) return;
    selectedCategory = category;
    openGrid(girl);
    // After the grid has hushed everything, so that the click is heard.
    playEffect(clickSound);
}

void GamePlaySceneDressUp::turnPage(int by) {
    if (!firstPressThisStep()) return;
    // pageCount is added because % keeps the sign of a negative number in C++. Going back from
    // page 0 gives (0 - 1 + 3) % 3 = 2, and going on from page 2 gives (2 + 1 + 3) % 3 = 0.
    gridPage = (gridPage + by + pageCount) % pageCount;
    openGrid(selectedGirl);
    playEffect(clickSound);
}

// Also serves as the refresh when the page or category changes under an open grid: it hides all of
// this girl's thumbnails before showing four.
void GamePlaySceneDressUp::openGrid(int index) {
    for (engine::Node* node : {itemsGrid, upArrow, downArrow}) {
        if (node) node->setVisible(true);
    }
    stopGirlButtons();
    // No other girl can be chosen by button while the grid is open. closeGrid brings back only the
    // pulse; wearItem arms the buttons, at once or when the copy lands.
    disarmGirlButtons();
    Girl& girl = girls[size_t(index)];
    for (auto& category : girl.thumbnails) {
        for (engine::Sprite* thumbnail : category) thumbnail->setVisible(false);
    }
    // The grid opens in silence: the random line or an item's line stops.
    stopAllEffect();
    for (int slot = 0; slot < pageSize; ++slot) {
        // Page 1, slot 2 is index 1 * 4 + 2 = 6, which is item 7. The highest index is 2 * 4 + 3 =
        // 11.
        girl.thumbnails[size_t(selectedCategory)][size_t(gridPage * pageSize + slot)]->setVisible(true);
    }
}

void GamePlaySceneDressUp::closeGrid(int index) {
    for (engine::Node* node : {itemsGrid, upArrow, downArrow}) {
        if (node) node->setVisible(false);
    }
    pulseGirlButtons();
    for (auto& category : girls[size_t(index)].thumbnails) {
        for (engine::Sprite* thumbnail : category) thumbnail->setVisible(false);
    }
}

bool GamePlaySceneDressUp::touchBeganOnSet(engine::Vec2 point) {
    // The arrows answer and let the touch go: no spark, and its moves are not followed.
    if (isShown(upArrow) && hits(upArrow, point)) {
        turnPage(+1);
        return false;
    }
    if (isShown(downArrow) && hits(downArrow, point)) {
        turnPage(-1);
        return false;
    }
    // Only the thumbnails of the open pages are shown.
    if (const Thumbnail* hit = firstShownAt<Thumbnail>(thumbnailsInHitOrder, &Thumbnail::sprite, point)) {
        // Girl, category and number come from the thumbnail's own entry, not from the current
        // selection, so the item matches the picture that was touched.
        wearItem(hit->girl, hit->category, hit->number);
    }
    return true;
}

// --- wearing an item ---------------------------------------------------------------------------------

engine::Sprite* GamePlaySceneDressUp::wornNode(int girl, int category) const {
    // One ring serves both girls, so a new one replaces whatever either girl chose before.
    // Girl::worn has three places and none for category 3.
    if (category == swimRings) return tire;
    return girls[size_t(girl)].worn[size_t(category)];
}

void GamePlaySceneDressUp::wearItem(int girl, int category, int number) {
    const WearingRow& row = wearingRows[size_t(girl)][size_t(category)];
    closeGrid(girl);
    playEffect(clickSound);
    savingCamera->arm();
    engine::Sprite* copy = row.flyingCopy ? findSprite(row.flyingCopy) : nullptr;
    if (!copy) {
        // The category buttons were not disarmed on this path, so only the girl buttons need
        // arming.
        armGirlButtons();
        putOn(girl, category, number);
        return;
    }
    // While the copy flies the girl and category buttons wait; back, next and the
    // camera do not.
    disarmCategoryRows();
    copy->setPicture(itemPicture(Category(category), number));
    copy->setVisible(true);
    if (engine::Timeline* rowTimeline = timeline(girlRows[size_t(girl)].row)) {
        // Only putOn sets the row looping again after the flight, so a wearing row with a flying
        // copy also needs restartsRowAnimation, or her buttons would stay frozen on this frame.
        rowTimeline->gotoFrameAndPause(rowRestFrame);
    }
    script()
        .moveTo(flightSeconds, row.flightTarget)
        .then([this, girl, category, number, copy] {
            putOn(girl, category, number);
            // Hidden before it is moved, so the jump back to copyHome is not seen. The next flight
            // of this copy starts from there.
            copy->setVisible(false);
            copy->setPosition(copyHome);
            armGirlButtons();
            armCategoryRow(girl);
        })
        .runOn(copy);
}

void GamePlaySceneDressUp::putOn(int girl, int category, int number) {
    const WearingRow& row = wearingRows[size_t(girl)][size_t(category)];
    if (explosionEffect) explosionEffect->restart();
    playEffect(categoryRows[size_t(category)].speech);
    if (engine::Sprite* worn = wornNode(girl, category)) {
        worn->setPicture(itemPicture(Category(category), number));
        // Without showsWorn the new picture appears only if the node is already visible, as for
        // the lower dresses of both girls.
        if (row.showsWorn) worn->setVisible(true);
    }
    if (row.restartsRowAnimation) {
        loopNow(girlRows[size_t(girl)].row, girlRows[size_t(girl)].rowDressed);
    }
}

std::vector<engine::Node*> GamePlaySceneDressUp::leftOutOfPhoto() {
    std::vector<engine::Node*> nodes = {itemsGrid, upArrow, downArrow};
    for (const GirlRow& row : girlRows) nodes.push_back(findNode(row.categoryRow));
    for (const Girl& girl : girls) {
        nodes.push_back(girl.button);
        // All 96 thumbnails are listed whether shown or not, so the photo does not depend on which
        // page is open.
        for (const auto& category : girl.thumbnails) nodes.insert(nodes.end(), category.begin(), category.end());
    }
    return nodes;
}
