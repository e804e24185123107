<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>zelkor::DataFolder</name>
    <message>
        <source>No home folder is known for this user: the Best players table will not be kept</source>
        <translation>Für diesen Benutzer ist kein Home-Ordner bekannt: Die Bestenliste wird nicht gespeichert</translation>
    </message>
    <message>
        <source>The data folder %1 cannot be made (%2): the Best players table will not be kept</source>
        <translation>Der Datenordner %1 kann nicht angelegt werden (%2): Die Bestenliste wird nicht gespeichert</translation>
    </message>
    <message>
        <source>The data folder %1 cannot be opened (%2): the Best players table will not be kept</source>
        <translation>Der Datenordner %1 kann nicht geöffnet werden (%2): Die Bestenliste wird nicht gespeichert</translation>
    </message>
    <message>
        <source>The data folder %1 cannot be written (%2): the Best players table will not be kept</source>
        <translation>In den Datenordner %1 kann nicht geschrieben werden (%2): Die Bestenliste wird nicht gespeichert</translation>
    </message>
    <message>
        <source>The music cannot be copied into %1 (%2): it plays from %3 instead</source>
        <translation>Die Musik kann nicht nach %1 kopiert werden (%2): Sie wird stattdessen aus %3 gespielt</translation>
    </message>
</context>
<context>
    <name>zelkor::HighScores</name>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>„%1“ ist keine gültige ganze Zahl</translation>
    </message>
</context>
<context>
    <name>zelkor::NamePrompt</name>
    <message>
        <source>You achieved a High Score result!</source>
        <translation>Du hast es in die Bestenliste geschafft!</translation>
    </message>
    <message>
        <source>Please input your name</source>
        <translation>Bitte gib deinen Namen ein</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
</context>
<context>
    <name>zelkor::ScoreFile</name>
    <message>
        <source>Unable to write to %1</source>
        <translation>Schreiben in %1 nicht möglich</translation>
    </message>
    <message>
        <source>Unable to write to %1: another copy of the game kept it busy, so the results of this game were not saved</source>
        <translation>Schreiben in %1 nicht möglich: Eine andere Kopie des Spiels hielt die Datei belegt, daher wurden die Ergebnisse dieses Spiels nicht gespeichert</translation>
    </message>
</context>
<context>
    <name>zelkor::TApplication</name>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
</context>
<context>
    <name>zelkor::TfrmAbout</name>
    <message>
        <source>About...</source>
        <translation>Über...</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Copyright       2003-2026 Marvolden Group. All rights reserved.</source>
        <translation>Copyright       2003-2026 Marvolden Group. Alle Rechte vorbehalten.</translation>
    </message>
    <message>
        <source>Freeware</source>
        <translation>Freeware</translation>
    </message>
</context>
<context>
    <name>zelkor::TfrmHighScores</name>
    <message>
        <source>Best players</source>
        <translation>Beste Spieler</translation>
    </message>
    <message>
        <source>Player</source>
        <translation>Spieler</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>Punkte</translation>
    </message>
    <message>
        <source>Accuracy</source>
        <translation>Treffer</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>zelkor::TfrmHowToPlay</name>
    <message>
        <source>    The rules are simple... do you know the old popular &quot;Gopher&quot; </source>
        <translation>    Die Regeln sind einfach... kennst du das alte, beliebte Spiel </translation>
    </message>
    <message>
        <source>game?</source>
        <translation>„Gopher“?</translation>
    </message>
    <message>
        <source>    You need to destroy so much enemy ships as  possible in a minute.</source>
        <translation>    Versenke in einer Minute so viele feindliche Schiffe wie möglich.</translation>
    </message>
    <message>
        <source>    At bottom of screen you can see a various buttons such as (in </source>
        <translation>    Unten im Fenster siehst du mehrere Knöpfe (der Reihe nach von </translation>
    </message>
    <message>
        <source>order from left to right):</source>
        <translation>links nach rechts):</translation>
    </message>
    <message>
        <source>- Start game</source>
        <translation>- Spiel starten</translation>
    </message>
    <message>
        <source>- Pause/Resume game</source>
        <translation>- Spiel anhalten/fortsetzen</translation>
    </message>
    <message>
        <source>- Quit game</source>
        <translation>- Spiel beenden</translation>
    </message>
    <message>
        <source>- Enable/Disable music</source>
        <translation>- Musik ein/aus</translation>
    </message>
    <message>
        <source>- Show highscores</source>
        <translation>- Bestenliste zeigen</translation>
    </message>
    <message>
        <source>- Show rules (this window)</source>
        <translation>- Regeln zeigen (dieses Fenster)</translation>
    </message>
    <message>
        <source>- Our games at Internet.</source>
        <translation>- Unsere Spiele im Internet.</translation>
    </message>
    <message>
        <source>    Also, there are a time and score counter. When time counter will </source>
        <translation>    Außerdem gibt es einen Zeit- und einen Punktezähler. Zeigt der </translation>
    </message>
    <message>
        <source>show &quot;00&quot; - the game will ends. Depending of your score you may </source>
        <translation>Zeitzähler „00“, ist das Spiel vorbei. Mit genug Punkten kommst du </translation>
    </message>
    <message>
        <source>enter into Highscore table. Also, statistics of your game will be </source>
        <translation>in die Bestenliste. Die Statistik deines Spiels erscheint dann </translation>
    </message>
    <message>
        <source>displayed at &quot;sky&quot; part of field.</source>
        <translation>im „Himmel“ des Spielfelds.</translation>
    </message>
    <message>
        <source>   During a game you need to shot at &quot;sea&quot; field. For a simple, this field </source>
        <translation>   Im Spiel schießt du aufs „Meer“. Der Einfachheit halber hat es </translation>
    </message>
    <message>
        <source>has 9 quadrants, where an enemy ships can be appear (such places </source>
        <translation>9 Felder, in denen feindliche Schiffe auftauchen (diese Stellen </translation>
    </message>
    <message>
        <source>marked by green corners). Your goal is to make shot, when target will</source>
        <translation>sind mit grünen Ecken markiert). Dein Ziel: Schieß, wenn das Ziel</translation>
    </message>
    <message>
        <source>be surfaced in aimed quadrant.</source>
        <translation>im anvisierten Feld aufgetaucht ist.</translation>
    </message>
    <message>
        <source>    Succesful and unsuccesful shots are differing by sound and visual </source>
        <translation>    Treffer und Fehlschüsse unterscheiden sich in Klang und </translation>
    </message>
    <message>
        <source>effect.</source>
        <translation>Bild.</translation>
    </message>
    <message>
        <source>    Don&apos;t hurry to erase this game if you are unlucky. The game </source>
        <translation>    Lösch das Spiel nicht gleich, wenn du kein Glück hast. Es </translation>
    </message>
    <message>
        <source>required some practice.</source>
        <translation>braucht etwas Übung.</translation>
    </message>
    <message>
        <source>    &quot;ESC&quot; is a hotkey for window minimizing. Game will be automatically</source>
        <translation>    „ESC“ minimiert das Fenster. Das Spiel wird dabei automatisch</translation>
    </message>
    <message>
        <source>paused  when window will be minimized.</source>
        <translation>angehalten.</translation>
    </message>
    <message>
        <source>Good luck,</source>
        <translation>Viel Glück,</translation>
    </message>
    <message>
        <source>Marvolden Group.</source>
        <translation>Marvolden Group.</translation>
    </message>
    <message>
        <source>How to play...</source>
        <translation>Spielanleitung</translation>
    </message>
</context>
<context>
    <name>zelkor::ui::MainCommands</name>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Fortsetzen</translation>
    </message>
    <message>
        <source>&amp;New game</source>
        <translation>&amp;Neues Spiel</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>&amp;Pause</translation>
    </message>
    <message>
        <source>&amp;Music</source>
        <translation>&amp;Musik</translation>
    </message>
    <message>
        <source>&amp;High Scores</source>
        <translation>Bes&amp;tenliste</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>How &amp;to play</source>
        <translation>&amp;Spielanleitung</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;Über</translation>
    </message>
    <message>
        <source>&amp;Our games</source>
        <translation>&amp;Unsere Spiele</translation>
    </message>
</context>
<context>
    <name>zelkor::ui::MainPlayfield</name>
    <message>
        <source>Minimize</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>Über...</translation>
    </message>
</context>
</TS>
