#include "platform/core/media_letters.h"

#include <gtest/gtest.h>

namespace {

using platform::MediaLetters;
using platform::MediaVolume;

MediaVolume Volume(const QString& name) { return {"/media/anna/" + name, "LABEL=" + name, name}; }

// "e:=USB" for each letter held, "e:=-USB" while its volume is away.
QStringList Held(const MediaLetters& letters) {
  QStringList held;
  for (const auto& [letter, h] : letters.Letters())
    held << letter + "=" + (h.root.isEmpty() ? "-" : "") + h.label;
  return held;
}

TEST(MediaLetters, NewVolumesTakeFreeLettersSparingTheMapsAndOthersRemembered) {
  MediaLetters letters(std::map<QString, QString>{{"LABEL=OLD", "e:"}});
  EXPECT_TRUE(letters.Assign({Volume("A"), Volume("B")}, {"c:", "d:", "f:"}, "c:"));
  EXPECT_EQ(Held(letters), QStringList({"g:=A", "h:=B"}));  // e: is kept for OLD

  // OLD comes back to its letter; the others keep theirs.
  EXPECT_FALSE(letters.Assign({Volume("A"), Volume("B"), Volume("OLD")}, {"c:", "d:", "f:"}, "c:"));
  EXPECT_EQ(Held(letters), QStringList({"e:=OLD", "g:=A", "h:=B"}));
  EXPECT_EQ(letters.Remembered(),
            (std::map<QString, QString>{{"LABEL=A", "g:"}, {"LABEL=B", "h:"}, {"LABEL=OLD", "e:"}}));
}

TEST(MediaLetters, AVolumeAwayKeepsItsLetterOnlyWhileChosen) {
  MediaLetters letters;
  letters.Assign({Volume("A"), Volume("B")}, {"c:"}, "c:");
  ASSERT_EQ(Held(letters), QStringList({"d:=A", "e:=B"}));

  letters.Assign({}, {"c:"}, "d:");  // both unmounted while d: is chosen
  EXPECT_EQ(Held(letters), QStringList({"d:=-A"}));
  EXPECT_FALSE(letters.Release("d:"));  // choosing it again keeps it

  letters.Assign({Volume("B")}, {"c:"}, "d:");  // B comes back: its letter is still free
  EXPECT_EQ(Held(letters), QStringList({"d:=-A", "e:=B"}));
  letters.Assign({Volume("A"), Volume("B")}, {"c:"}, "d:");  // so does A, on its held letter
  EXPECT_EQ(Held(letters), QStringList({"d:=A", "e:=B"}));

  letters.Assign({Volume("B")}, {"c:"}, "d:");
  EXPECT_TRUE(letters.Release("c:"));  // another drive chosen: the letter goes
  EXPECT_EQ(Held(letters), QStringList({"e:=B"}));
  letters.Assign({Volume("A"), Volume("B")}, {"c:"}, "c:");
  EXPECT_EQ(Held(letters), QStringList({"d:=A", "e:=B"}));  // and comes back remembered
}

TEST(MediaLetters, ALetterTheMapTakesIsNeverTheMedias) {
  MediaLetters letters(std::map<QString, QString>{{"LABEL=A", "d:"}});
  letters.Assign({Volume("A")}, {"c:", "d:"}, "c:");  // its remembered letter is mapped by hand
  EXPECT_EQ(Held(letters), QStringList({"e:=A"}));
  letters.Assign({Volume("A")}, {"c:", "d:", "e:"}, "e:");  // the user links e: too, even while chosen
  EXPECT_EQ(Held(letters), QStringList({"f:=A"}));
  EXPECT_EQ(letters.Remembered().at("LABEL=A"), "f:");
}

TEST(MediaLetters, TwoVolumesOfOneNameGetTwoLettersAndTheAlphabetEnds) {
  MediaLetters letters(std::map<QString, QString>{{"LABEL=USB", "e:"}});
  letters.Assign({{"/mnt/1", "LABEL=USB", "USB"}, {"/mnt/2", "LABEL=USB", "USB"}}, {"c:"}, "c:");
  EXPECT_EQ(Held(letters), QStringList({"d:=USB", "e:=USB"}));
  EXPECT_EQ(letters.Letters().at("e:").root, "/mnt/1");  // the first has the remembered letter
  EXPECT_EQ(letters.Remembered().size(), 1u);
  EXPECT_EQ(letters.Remembered().at("LABEL=USB"), "e:");

  QStringList all;
  for (char c = 'a'; c <= 'y'; ++c) all << QString(QChar(c)) + ":";
  MediaLetters full;
  full.Assign({Volume("A"), Volume("B")}, all, "c:");
  EXPECT_EQ(Held(full), QStringList({"z:=A"}));  // B finds no letter and is no drive
}

TEST(MediaLetters, RememberedLettersSurviveTheirText) {
  const std::map<QString, QString> remembered{
      {"UUID=1234-ABCD", "e:"}, {"LABEL=My Stick", "f:"}, {"LABEL=a\\b\nc", "g:"}, {"LABEL=写真", "z:"}};
  EXPECT_EQ(MediaLetters::FromText(MediaLetters::ToText(remembered)), remembered);
  EXPECT_EQ(MediaLetters::FromText("# note\nE: LABEL=X\n1: LABEL=Y\ne:LABEL=Z\nf: \n\nh: LABEL=end\\"),
            (std::map<QString, QString>{{"LABEL=X", "e:"}, {"LABEL=end\\", "h:"}}));
}

}  // namespace
