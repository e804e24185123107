<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>zelkor::DataFolder</name>
    <message>
        <source>No home folder is known for this user: the Best players table will not be kept</source>
        <translation>Домашняя папка этого пользователя неизвестна: таблица лучших игроков не будет сохранена</translation>
    </message>
    <message>
        <source>The data folder %1 cannot be made (%2): the Best players table will not be kept</source>
        <translation>Не удаётся создать папку данных %1 (%2): таблица лучших игроков не будет сохранена</translation>
    </message>
    <message>
        <source>The data folder %1 cannot be opened (%2): the Best players table will not be kept</source>
        <translation>Не удаётся открыть папку данных %1 (%2): таблица лучших игроков не будет сохранена</translation>
    </message>
    <message>
        <source>The data folder %1 cannot be written (%2): the Best players table will not be kept</source>
        <translation>Не удаётся записать в папку данных %1 (%2): таблица лучших игроков не будет сохранена</translation>
    </message>
    <message>
        <source>The music cannot be copied into %1 (%2): it plays from %3 instead</source>
        <translation>Не удаётся скопировать музыку в %1 (%2): она будет играть из %3</translation>
    </message>
</context>
<context>
    <name>zelkor::HighScores</name>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>«%1» не является допустимым целым числом</translation>
    </message>
</context>
<context>
    <name>zelkor::NamePrompt</name>
    <message>
        <source>You achieved a High Score result!</source>
        <translation>Ваш результат попал в таблицу рекордов!</translation>
    </message>
    <message>
        <source>Please input your name</source>
        <translation>Пожалуйста, введите своё имя</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Неизвестный</translation>
    </message>
</context>
<context>
    <name>zelkor::ScoreFile</name>
    <message>
        <source>Unable to write to %1</source>
        <translation>Не удаётся записать в %1</translation>
    </message>
    <message>
        <source>Unable to write to %1: another copy of the game kept it busy, so the results of this game were not saved</source>
        <translation>Не удаётся записать в %1: файл был занят другой копией игры, поэтому результаты этой игры не сохранены</translation>
    </message>
</context>
<context>
    <name>zelkor::TApplication</name>
    <message>
        <source>Unknown error</source>
        <translation>Неизвестная ошибка</translation>
    </message>
</context>
<context>
    <name>zelkor::TfrmAbout</name>
    <message>
        <source>About...</source>
        <translation>О программе...</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Версия %1</translation>
    </message>
    <message>
        <source>Copyright       2003-2026 Marvolden Group. All rights reserved.</source>
        <translation>Copyright       2003-2026 Marvolden Group. Все права защищены.</translation>
    </message>
    <message>
        <source>Freeware</source>
        <translation>Бесплатная игра</translation>
    </message>
</context>
<context>
    <name>zelkor::TfrmHighScores</name>
    <message>
        <source>Best players</source>
        <translation>Лучшие игроки</translation>
    </message>
    <message>
        <source>Player</source>
        <translation>Игрок</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>Очки</translation>
    </message>
    <message>
        <source>Accuracy</source>
        <translation>Меткость</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Дата</translation>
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
        <translation>    Правила просты... помните старую популярную игру </translation>
    </message>
    <message>
        <source>game?</source>
        <translation>«Gopher»?</translation>
    </message>
    <message>
        <source>    You need to destroy so much enemy ships as  possible in a minute.</source>
        <translation>    Потопите за минуту как можно больше вражеских кораблей.</translation>
    </message>
    <message>
        <source>    At bottom of screen you can see a various buttons such as (in </source>
        <translation>    Внизу окна вы видите несколько кнопок (по порядку слева </translation>
    </message>
    <message>
        <source>order from left to right):</source>
        <translation>направо):</translation>
    </message>
    <message>
        <source>- Start game</source>
        <translation>- Начать игру</translation>
    </message>
    <message>
        <source>- Pause/Resume game</source>
        <translation>- Пауза/продолжение игры</translation>
    </message>
    <message>
        <source>- Quit game</source>
        <translation>- Выйти из игры</translation>
    </message>
    <message>
        <source>- Enable/Disable music</source>
        <translation>- Включить/выключить музыку</translation>
    </message>
    <message>
        <source>- Show highscores</source>
        <translation>- Показать рекорды</translation>
    </message>
    <message>
        <source>- Show rules (this window)</source>
        <translation>- Показать правила (это окно)</translation>
    </message>
    <message>
        <source>- Our games at Internet.</source>
        <translation>- Наши игры в Интернете.</translation>
    </message>
    <message>
        <source>    Also, there are a time and score counter. When time counter will </source>
        <translation>    Ещё есть счётчики времени и очков. Когда счётчик времени </translation>
    </message>
    <message>
        <source>show &quot;00&quot; - the game will ends. Depending of your score you may </source>
        <translation>покажет «00», игра закончится. Если очков будет достаточно, вы </translation>
    </message>
    <message>
        <source>enter into Highscore table. Also, statistics of your game will be </source>
        <translation>попадёте в таблицу рекордов. Статистика вашей игры появится </translation>
    </message>
    <message>
        <source>displayed at &quot;sky&quot; part of field.</source>
        <translation>в «небе» игрового поля.</translation>
    </message>
    <message>
        <source>   During a game you need to shot at &quot;sea&quot; field. For a simple, this field </source>
        <translation>   В игре вы стреляете по «морю». Для простоты на нём есть </translation>
    </message>
    <message>
        <source>has 9 quadrants, where an enemy ships can be appear (such places </source>
        <translation>9 квадратов, где всплывают вражеские корабли (эти места </translation>
    </message>
    <message>
        <source>marked by green corners). Your goal is to make shot, when target will</source>
        <translation>отмечены зелёными уголками). Ваша цель — выстрелить, когда</translation>
    </message>
    <message>
        <source>be surfaced in aimed quadrant.</source>
        <translation>корабль всплывёт в квадрате, в который вы целитесь.</translation>
    </message>
    <message>
        <source>    Succesful and unsuccesful shots are differing by sound and visual </source>
        <translation>    Попадание и промах различаются и звуком, и тем, что видно </translation>
    </message>
    <message>
        <source>effect.</source>
        <translation>на экране.</translation>
    </message>
    <message>
        <source>    Don&apos;t hurry to erase this game if you are unlucky. The game </source>
        <translation>    Не спешите удалять игру, если вам не везёт. Здесь нужна </translation>
    </message>
    <message>
        <source>required some practice.</source>
        <translation>практика.</translation>
    </message>
    <message>
        <source>    &quot;ESC&quot; is a hotkey for window minimizing. Game will be automatically</source>
        <translation>    Клавиша «ESC» сворачивает окно. Игра при этом сама</translation>
    </message>
    <message>
        <source>paused  when window will be minimized.</source>
        <translation>ставится на паузу.</translation>
    </message>
    <message>
        <source>Good luck,</source>
        <translation>Удачи,</translation>
    </message>
    <message>
        <source>Marvolden Group.</source>
        <translation>Marvolden Group.</translation>
    </message>
    <message>
        <source>How to play...</source>
        <translation>Как играть...</translation>
    </message>
</context>
<context>
    <name>zelkor::ui::MainCommands</name>
    <message>
        <source>Pause</source>
        <translation>Пауза</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Продолжить</translation>
    </message>
    <message>
        <source>&amp;New game</source>
        <translation>&amp;Новая игра</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>&amp;Пауза</translation>
    </message>
    <message>
        <source>&amp;Music</source>
        <translation>&amp;Музыка</translation>
    </message>
    <message>
        <source>&amp;High Scores</source>
        <translation>&amp;Рекорды</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Выход</translation>
    </message>
    <message>
        <source>How &amp;to play</source>
        <translation>&amp;Как играть</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;О программе</translation>
    </message>
    <message>
        <source>&amp;Our games</source>
        <translation>На&amp;ши игры</translation>
    </message>
</context>
<context>
    <name>zelkor::ui::MainPlayfield</name>
    <message>
        <source>Minimize</source>
        <translation>Свернуть</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>О программе...</translation>
    </message>
</context>
</TS>
