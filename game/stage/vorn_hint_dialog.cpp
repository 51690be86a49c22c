#include "game/stage/vorn_hint_dialog.h"

#include <array>

#include "engine/data/type_registry.h"
#include "game/state/data_manager.h"

namespace {

// One step of the chain. A row without an answer has "" for both answers.
struct HintRow {
  bool (*passed)(const DataManager&);  // null on the last row, which nothing passes
  const char* jHint;
  const char* eHint;
  const char* jAnswer;
  const char* eAnswer;
};

constexpr std::array<HintRow, 38> kRows{{
    // 1
    {[](const DataManager& d) { return d.GotItem(ItemTypes::Item002); },
     "テーブルの上にあるケーキスタンドを調べてみよう",
     "Examine the cake stand on the table.",
     "入り口の近くにあるタンスの一番上にケーキの高さを入力しよう",
     "Enter the height of the cake in the top drawer near the entrance."},
    // 2
    {[](const DataManager& d) { return d.GotItem(ItemTypes::Item001); },
     "鍵を使って、タンスを開けよう",
     "Open the second drawer from the top using the key.",
     "",
     ""},
    // 3
    {[](const DataManager& d) { return d.UsedItem(ItemTypes::Item001); },
     "テーブルにいるねずみさんに砂糖を渡そう",
     "Give suger to the mouse at the table.",
     "",
     ""},
    // 4
    {[](const DataManager& d) { return d.GotItem(ItemTypes::Item003); },
     "紅茶に砂糖を入れる順番を確認しよう",
     "Check the order to put suger in the tea.",
     "タンスの一番上に砂糖を入れる順番を入力しよう",
     "Enter the order to put suger in the top drawer."},
    // 5
    {[](const DataManager& d) { return d.GotItem(ItemTypes::Item004); },
     "棚の装飾にある模様を確認しよう",
     "Check the pattern on the shelf decoration.",
     "入り口の近くにあるタンスの一番下に模様の回転を入力しよう(ツルの位置を確認しよう)",
     "Enter the pattern rotation in the bottom drawer near the entrance.(Check the position of the vine.)"},
    // 6
    {[](const DataManager& d) { return d.UsedItem(ItemTypes::Item003) && d.UsedItem(ItemTypes::Item004); },
     "入り口の近くにある模型の下に歯車をセットしよう",
     "Set the gear under the model near the entrance.",
     "",
     ""},
    // 7
    {[](const DataManager& d) { return d.GotItem(ItemTypes::Item005); },
     "入り口の近くにある模型の上のボタンを押してみよう",
     "Press the button on the model near the entrance.",
     "ソファの左にあるチェストにひよこが旗を上げる順番を入力しよう",
     "Enter the order in which the chick raises the flag in the left chest of the sofa."},
    // 8
    {[](const DataManager& d) { return d.UsedItem(ItemTypes::Item005); },
     "鍵を使って隣の部屋に行こう",
     "Go to the next room using the key.",
     "",
     ""},
    // 9
    {[](const DataManager& d) { return d.GotItem(ItemTypes::Item006); },
     "各部屋の窓枠と蜂の位置を確認しよう",
     "Check the window frame and bee position.",
     "最初の部屋のタンスの一番下に窓枠の形を入力しよう(蜂の位置を確認しよう)",
     "Enter the shape of the window frame in the bottom drawer in the first room.(Check the position of the bee.)"},
    // 10
    {[](const DataManager& d) { return d.UsedItem(ItemTypes::Item006); },
     "ソファにいるねずみさんにハサミを渡そう",
     "Give scissors to the mouse on the sofa.",
     "",
     ""},
    // 11
    {[](const DataManager& d) { return d.GotItem(ItemTypes::Item007); },
     "ソファの前にある箱の中を確認しよう",
     "Check inside the box in front of the sofa.",
     "緑のチェストに発泡スチロールの長さを入力しよう",
     "Enter the object length in the green chest."},
    // 12
    {[](const DataManager& d) { return d.GotItem(ItemTypes::Item009); },
     "机で寝ているねずみさんに話しかけよう",
     "Talk to the mouse sleeping in front of the desk.",
     "ソファの右にあるチェストに夢に出てくる本の表紙を入力しよう",
     "Enter the book cover in the dream in the right chest of the sofa."},
    // 13
    {[](const DataManager& d) { return d.UsedItem(ItemTypes::Item009); },
     "ダーツを使って、風船を割ろう",
     "Break a balloon by the dart.",
     "",
     ""},
    // 14
    {[](const DataManager& d) { return d.IsClearFlag(LogicFlags::LogicFlag011); },
     "ソファにいるねずみさんの帽子と壁に掛かっている写真を確認しよう",
     "Check the hat of the mouse on the sofa and the pictures on the wall.",
     "暖炉のある部屋のドアに帽子のタグの順に写真の位置を入力しよう",
     "Enter photo's position in the order of hat tags on the door in the fireplace room."},
    // 15
    {[](const DataManager& d) { return d.GotItem(ItemTypes::Item010); },
     "小部屋にある木箱の上を確認しよう",
     "Check on the wooden box in the small room.",
     "",
     ""},
    // 16
    {[](const DataManager& d) { return d.GotItem(ItemTypes::Item008); },
     "暖炉の部屋にある緑のチェストの上を調べてみよう",
     "Examine on the green chest in the fireplace room.",
     "",
     ""},
    // 17
    {[](const DataManager& d) { return d.GotItem(ItemTypes::Item012); },
     "ナイフを使って、持っているレモンを切ってみよう",
     "Cut the lemon we have with a knife.",
     "",
     ""},
    // 18
    {[](const DataManager& d) { return d.GotItem(ItemTypes::Item011); },
     "小部屋にある甲冑を調べてみよう",
     "Check the armors in the small room.",
     "小部屋にある木箱に甲冑の穴の形を入力しよう(頭部の模様を確認しよう)",
     "Enter the hole shape on the armors in the wooden box in the small room.(Check the shape of the head.)"},
    // 19
    {[](const DataManager& d) { return d.GotItem(ItemTypes::Item013); },
     "テーブルの前にいるねずみさんにティーカップを渡そう",
     "Give a tea cup to the mouse in front of the table.",
     "",
     ""},
    // 20
    {[](const DataManager& d) { return d.GotItem(ItemTypes::Item014); },
     "紅茶にレモンを入れよう",
     "Put the lemon you have in the tea.",
     "",
     ""},
    // 21
    {[](const DataManager& d) { return d.UsedItem(ItemTypes::Item014); },
     "紅茶を机の前のねずみさんに渡そう",
     "Give the tea to the mouse in front of the desk.",
     "",
     ""},
    // 22
    {[](const DataManager& d) { return d.GotItem(ItemTypes::Item016); },
     "机の上にある消しゴムの大きさを確認しよう",
     "Check the size of the erasers on the desk.",
     "暖炉のある部屋のタンスの一番上に消しゴムの大きさを入力しよう",
     "Enter the size of the erasers in the top drawer in a fireplace room."},
    // 23
    {[](const DataManager& d) { return d.UsedItem(ItemTypes::Item016); },
     "ソファにいるねずみさんにマントを渡そう",
     "Give the cloak to the mouse on the sofa.",
     "",
     ""},
    // 24
    {[](const DataManager& d) { return d.GotItem(ItemTypes::Item017); },
     "ソファにいるねずみさんのマントを調べてみよう",
     "Check the mouse on the sofa.",
     "入り口の近くにいるタンスの2段目にボタンの模様を入力しよう",
     "Enter the button patterns on the second drawer from the top near the entrance."},
    // 25
    {[](const DataManager& d) { return d.GotItem(ItemTypes::Item018); },
     "持っているマッチに火をつけよう",
     "Light the match you have.",
     "",
     ""},
    // 26
    {[](const DataManager& d) { return d.GotItem(ItemTypes::Item015); },
     "釘抜きを使って、小部屋にある木箱を開こう",
     "Open the wooden box in the small room with a nail puller.",
     "",
     ""},
    // 27
    {[](const DataManager& d) { return d.UsedItem(ItemTypes::Item015) && d.UsedItem(ItemTypes::Item018); },
     "薪とマッチを使って暖炉に火をつけよう",
     "Light up the fireplace using the firewood and match.",
     "",
     ""},
    // 28
    {[](const DataManager& d) { return d.GotItem(ItemTypes::Item019); },
     "壁に掛かっている地図と暖炉の床を確認しよう",
     "Check the fireplace floor and the map on the wall.",
     "棚の上の箱に模様と同じ位置にあるピンの色を入力しよう",
     "Enter the color of the pin in the same position as the pattern in the box on the shlef."},
    // 29
    {[](const DataManager& d) { return d.UsedItem(ItemTypes::Item019); },
     "ソファにいるねずみさんに虫めがねを渡そう",
     "Give the magnifying glass to the mouse on the sofa.",
     "",
     ""},
    // 30
    {[](const DataManager& d) { return d.GotItem(ItemTypes::Item020); },
     "ソファにいるねずみさんに話しかけよう",
     "Talk to the mouse on the sofa.",
     "暖炉のある部屋のタンスの一番下に紙に描かれた棒の角度を入力しよう",
     "Enter the angle of the pole drawn on the paper in the bottom drawer in the fireplace room."},
    // 31
    {[](const DataManager& d) { return d.GotItem(ItemTypes::Item025); },
     "ペンチを使って、銅像の下の袋を手に入れよう",
     "Get a bag under the statues with nipper.",
     "",
     ""},
    // 32
    {[](const DataManager& d) { return d.GotItem(ItemTypes::Item021); },
     "持っている袋を調べてみよう",
     "Check the bag you have.",
     "",
     ""},
    // 33
    {[](const DataManager& d) { return d.GotItem(ItemTypes::Item022); },
     "ソファにいるねずみさんにキャンディーを渡そう",
     "Give the candy to the mouse on the sofa.",
     "",
     ""},
    // 34
    {[](const DataManager& d) { return d.GotItem(ItemTypes::Item023); },
     "鍵を使って、暖炉のある部屋のタンスの真ん中を開こう",
     "Check the boxes lined up in the navy blue door room.",
     "",
     ""},
    // 35
    {[](const DataManager& d) { return d.UsedItem(ItemTypes::Item023); },
     "ドライバーを使って、暖炉の上の柵を開けよう",
     "Open the fence above the fireplace.",
     "",
     ""},
    // 36
    {[](const DataManager& d) { return d.GotItem(ItemTypes::Item024); },
     "暖炉の中のはしごを調べてみよう",
     "Check the ladder in the fireplace.",
     "",
     ""},
    // 37
    {[](const DataManager& d) { return d.UsedItem(ItemTypes::Item024); },
     "机にいるねずみさんに鉛筆を渡そう",
     "Give a pencil to the mouse in front of the desk.",
     "",
     ""},
    // 38
    {nullptr,
     "部屋にある花瓶の形と机のねずみさんが描いた絵を確認しよう",
     "Check the shape of the vase and the picture on the desk.",
     "天井の柵に花瓶の形を入力しよう(花の描かれた位置を確認しよう)",
     "Enter the shape of the vase on the ceiling fence.(Check the position of the flowers in the picture.)"},
}};

}  // namespace

void VornHintDialog::Register(engine::TypeRegistry& registry) {
  registry.Add<VornHintDialog>("VornHintDialog", "HintDialog");
}

void VornHintDialog::showHintMessage() {
  const DataManager& data = *DataManager::Instance();
  for (const HintRow& row : kRows) {
    if (row.passed && row.passed(data)) continue;
    showText(row.jHint, row.eHint, row.jAnswer, row.eAnswer);
    return;
  }
}
