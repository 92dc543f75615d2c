#!/usr/bin/env python3
"""Writes the four string tables assets/strings_{en,fr,es,de}.plist and the
header of their ids, src/ui/TextId.h (all committed).

The texts live here, one dict per language, keyed by text id (0..COUNT-1); IDS gives
every id that has a text its name in the code and its role. Ids that no screen
shows hold the neutral NEUTRAL text. Line breaks are written as the two
characters backslash and n, which the loader turns into real line breaks; "#"
must not appear (the loader drops it). Run tools/assets/check_strings.py after
editing. Every run writes the same bytes. Standard library only.

    python3 tools/assets/make_strings.py [--out DIR] [--header FILE]
    python3 tools/assets/make_strings.py --check   # exit 1 when a written file is not current
"""

import argparse
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
COUNT = 175
LANGUAGES = ("en", "fr", "es", "de")
HEADER = os.path.join(ROOT, "src", "ui", "TextId.h")

# Every id that has a text: its name in the code (enum TextId) and its role.
IDS = {
    3: ("TEXT_PRIVACY_INTRO", "consent screen: the welcome and the policy in short"),
    4: ("TEXT_PRIVACY_POLICY", "consent screen and instructions: the privacy policy button"),
    5: ("TEXT_ACCEPT", "consent screen: accept"),
    6: ("TEXT_EXIT", "main menu: exit; consent screen: decline"),
    7: ("TEXT_BACK", "back button of the dialogs"),
    8: ("TEXT_NEW_GAME", "new game; title of the new-game and search dialogs; the online menu's play button"),
    9: ("TEXT_INSTRUCTIONS", "main menu button and dialog title"),
    10: ("TEXT_BEST_RESULTS", "main menu button and dialog title"),
    11: ("TEXT_OPTIONS", "main menu button and dialog title"),
    12: ("TEXT_RATE", "review dialog: rate now"),
    13: ("TEXT_LEAVE_REVIEW", "main menu: rate the game"),
    14: ("TEXT_CONTINUE", "main menu: continue the saved game"),
    15: ("TEXT_RULES", "rules button and dialog title"),
    16: ("TEXT_ABOUT", "about button and dialog title"),
    17: ("TEXT_SOUND", "options: the sound switch, followed by the on or off word"),
    18: ("TEXT_DIFFICULTY", "options button and dialog title"),
    19: ("TEXT_ON", "the sound switch is on"),
    20: ("TEXT_OFF", "the sound switch is off"),
    21: ("TEXT_DIFFICULTY_EASY", "difficulty level 0"),
    22: ("TEXT_DIFFICULTY_NORMAL", "difficulty level 1"),
    23: ("TEXT_DIFFICULTY_HARD", "difficulty level 2"),
    24: ("TEXT_RULES_BODY", "rules dialog: the rules of the game"),
    25: ("TEXT_ABOUT_GAME", "about dialog: the game's name"),
    26: ("TEXT_ABOUT_VERSION", "about dialog: the version line, filled with the version text"),
    27: ("TEXT_ABOUT_COPYRIGHT", "about dialog: the copyright line, filled with the year"),
    28: ("TEXT_ABOUT_SUMMARY", "about dialog: the game in one line"),
    29: ("TEXT_ABOUT_FONTS", "about dialog: the heading of the font licences"),
    30: ("TEXT_TABLE_BACK", "table: the back button"),
    31: ("TEXT_CONFIRM", "confirm (yes)"),
    32: ("TEXT_CANCEL", "cancel (no)"),
    33: ("TEXT_NEW_GAME_QUESTION", "new-game dialog: the question whether to drop the saved game"),
    34: ("TEXT_TABLE_CONFIRM", "table: the confirm button"),
    35: ("TEXT_JACK", "card value 11"),
    36: ("TEXT_QUEEN", "card value 12"),
    37: ("TEXT_KING", "card value 13"),
    38: ("TEXT_ACE", "card value 14"),
    39: ("TEXT_SEAT_BOTTOM", "table: the human's name"),
    40: ("TEXT_SEAT_LEFT", "table: the left seat's name"),
    41: ("TEXT_SEAT_TOP", "table: the top seat's name"),
    42: ("TEXT_SEAT_RIGHT", "table: the right seat's name"),
    43: ("TEXT_BID", "table: a seat's bid label"),
    44: ("TEXT_TRICKS", "table: a seat's tricks label"),
    45: ("TEXT_SHEET_CONTRACT", "score sheet row"),
    46: ("TEXT_SHEET_NIL", "score sheet row"),
    47: ("TEXT_SHEET_BAGS", "score sheet row"),
    49: ("TEXT_SHEET_BAG_PENALTY", "score sheet row"),
    50: ("TEXT_SHEET_ROUND", "score sheet row"),
    51: ("TEXT_SHEET_PREVIOUS", "score sheet row"),
    52: ("TEXT_SHEET_TOTAL", "score sheet row"),
    53: ("TEXT_YOUR_BID", "bid panel: the title"),
    54: ("TEXT_BID_NIL", "bid panel: a bid of 0"),
    55: ("TEXT_NIL_QUESTION", "bid panel: the question before a Nil bid"),
    56: ("TEXT_SHEET_WE", "score sheet: the we column"),
    57: ("TEXT_SHEET_THEM", "score sheet: the them column"),
    58: ("TEXT_GAME_OVER_BACK", "game-over dialog: the back button; consent screen: the consent form button"),
    59: ("TEXT_GAME_OVER", "game-over dialog: the title"),
    60: ("TEXT_GAME_OVER_WE", "game-over dialog: the we side's score"),
    61: ("TEXT_GAME_OVER_THEM", "game-over dialog: the them side's score"),
    62: ("TEXT_GAME_OVER_DIFFERENCE", "game-over dialog: the difference"),
    63: ("TEXT_THANKS", "game-over dialog: the status line after a single game"),
    64: ("TEXT_REVIEW_QUESTION", "review dialog: the question"),
    65: ("TEXT_REVIEW_REQUEST", "review dialog: the request"),
    66: ("TEXT_NEVER", "review dialog: never"),
    67: ("TEXT_LATER", "review dialog: later"),
    69: ("TEXT_PRIVACY_TITLE", "consent screen: the heading"),
    72: ("TEXT_ABOUT_FONT_LICENCE", "about dialog: one font licence, filled with the font, licence and link"),
    73: ("TEXT_LANGUAGE", "options: the language button"),
    80: ("TEXT_LOADING", "online screens: waiting for the service"),
    84: ("TEXT_PLAY_ONLINE", "new-game choice: play online"),
    85: ("TEXT_LEAVE_ONLINE_QUESTION", "table: the question before leaving an online game"),
    88: ("TEXT_SEARCHING", "search dialog: looking for an opponent"),
    89: ("TEXT_NO_CONNECTION", "no-connection dialog and search without a network"),
    91: ("TEXT_RATING", "online menu: the rating"),
    98: ("TEXT_ONLINE_OVER", "table: the online game is over"),
    99: ("TEXT_DELETE_ACCOUNT", "online menu button and dialog title"),
    100: ("TEXT_DELETE_ACCOUNT_QUESTION", "delete-account dialog: the question"),
    103: ("TEXT_RATING_GAIN", "online results: the rating gain"),
    104: ("TEXT_ONLINE_GAME", "main menu button; title of the online menu and the no-connection dialog"),
    105: ("TEXT_LEADERBOARD", "online menu button and dialog title"),
    106: ("TEXT_ONLINE_RULES_BODY", "online rules dialog, filled with the turn time limit"),
    107: ("TEXT_TIME", "online table: the turn time left"),
    109: ("TEXT_REWARD", "reward dialog: the title"),
    110: ("TEXT_TOURNAMENT_OVER", "reward dialog: the tournament's best players"),
    111: ("TEXT_REWARD_RECEIVED", "reward dialog: the reward, filled with its amount"),
    113: ("TEXT_PRIVACY_ADVERTS", "consent screen: the personalised adverts"),
    114: ("TEXT_STATISTICS", "best results: the statistics button; statistics page: the title"),
    115: ("TEXT_STATS_GAMES", "statistics page: games played"),
    116: ("TEXT_STATS_WON", "statistics page: games won"),
    117: ("TEXT_STATS_LOST", "statistics page: games lost"),
    118: ("TEXT_STATS_WIN_SHARE", "statistics page: the share of games won"),
    119: ("TEXT_STATS_PERCENT", "statistics page: a share, filled with the whole percent"),
    120: ("TEXT_STATS_ROUNDS", "statistics page: rounds played"),
    121: ("TEXT_STATS_HANDS", "statistics page: hands played"),
    122: ("TEXT_STATS_CONTRACTS_MADE", "statistics page: our side's contracts made"),
    123: ("TEXT_STATS_CONTRACTS_SET", "statistics page: our side's contracts set"),
    124: ("TEXT_STATS_NIL_TRIED", "statistics page: the human's Nil bids"),
    125: ("TEXT_STATS_NIL_MADE", "statistics page: the human's Nil bids made"),
    126: ("TEXT_STATS_BAGS", "statistics page: our side's bags"),
    127: ("TEXT_STATS_BAG_PENALTIES", "statistics page: our side's ten-bag penalties"),
    128: ("TEXT_STATS_BEST_ROUND", "statistics page: our side's best round"),
    129: ("TEXT_STATS_WORST_ROUND", "statistics page: our side's worst round"),
    130: ("TEXT_STATS_WINNING_RUN", "statistics page: the longest run of games won"),
    131: ("TEXT_STATS_RESET", "statistics page: the reset button; reset dialog: the title"),
    132: ("TEXT_STATS_RESET_QUESTION", "reset dialog: what the reset clears and keeps"),
}

NEUTRAL = {"en": "Spades", "fr": "Spades", "es": "Spades", "de": "Spades"}

RULES_EN = """SPADES

Four players play in two partnerships: you (at the bottom) and your partner (at the top) against the two opponents on the left and on the right. Each player is dealt thirteen cards from a deck of 52. Play goes clockwise: after you comes the player on the left, then your partner, then the player on the right.

BIDDING
At the start of every round each player bids the number of tricks they expect to win, from 0 to 13. A bid of 0 is called Nil. The bids of two partners are added together to make their side's contract. The player who opens the round bids first and leads the first trick; this turn moves one seat on every round, starting with you. Choose your bid with the arrows and confirm it; a Nil bid asks you to confirm once more.

PLAY
The leader may play any card, but spades may not be led until a spade has been played in the round, unless the leader holds nothing but spades. The other players must follow the suit led if they can; a player who cannot may play any card, a spade included. Spades are always trumps: the highest spade wins the trick; when no spade was played, the highest card of the suit led wins. Aces are high. The winner of a trick leads the next one. Tap a card to play it; cards you may not play are greyed out. The scroll button shows the tricks already played in the round.

SCORING
A side that takes at least as many tricks as its contract scores 10 points for every trick bid, plus 1 point for every extra trick (a bag). A side that takes fewer tricks loses 10 points for every trick bid.
Nil: a player who bids Nil and takes no trick wins 100 points for the side; a Nil player who takes a trick costs the side 100 points. The Nil player's tricks still count towards the side's tricks.
Bags: every time a side completes ten bags it loses 100 points. The last digit of a score shows the bags collected so far.

END OF THE GAME
The game ends after the round in which a side reaches 500 points or more, provided the two scores differ; otherwise play goes on. The side with the higher score wins. The margin of a win goes into your best results.

DIFFICULTY
The computer players bid and play by fixed rules. On Hard, the opponents also protect each other's Nil bids, as your partner always does for you. On Easy and Normal they do not."""

RULES_FR = """SPADES

Quatre joueurs s'affrontent en deux équipes : vous (en bas) et votre partenaire (en haut) contre les deux adversaires à gauche et à droite. Chaque joueur reçoit treize cartes d'un jeu de 52. Le jeu tourne dans le sens des aiguilles d'une montre : après vous vient le joueur de gauche, puis votre partenaire, puis le joueur de droite.

ANNONCES
Au début de chaque manche, chaque joueur annonce le nombre de plis qu'il pense remporter, de 0 à 13. Une annonce de 0 s'appelle Nil. Les annonces des deux partenaires s'additionnent pour former le contrat de l'équipe. Le joueur qui ouvre la manche annonce en premier et entame le premier pli ; ce rôle passe au joueur suivant à chaque manche, en commençant par vous. Choisissez votre annonce avec les flèches et confirmez-la ; une annonce Nil demande une seconde confirmation.

JEU DE LA CARTE
Le joueur qui entame peut jouer n'importe quelle carte, mais il ne peut pas entamer à pique tant qu'aucun pique n'a été joué dans la manche, sauf s'il n'a plus que des piques. Les autres joueurs doivent fournir la couleur demandée s'ils le peuvent ; sinon, ils jouent n'importe quelle carte, pique compris. Le pique est toujours atout : le plus fort pique remporte le pli ; sans pique, la plus forte carte de la couleur demandée l'emporte. L'as est la carte la plus forte. Le gagnant d'un pli entame le suivant. Touchez une carte pour la jouer ; les cartes que vous ne pouvez pas jouer sont grisées. Le bouton du parchemin montre les plis déjà joués dans la manche.

DÉCOMPTE
Une équipe qui remporte au moins autant de plis que son contrat marque 10 points par pli annoncé, plus 1 point par pli supplémentaire (un surplus). Une équipe qui en remporte moins perd 10 points par pli annoncé.
Nil : un joueur qui annonce Nil et ne remporte aucun pli rapporte 100 points à son équipe ; s'il remporte un pli, son équipe perd 100 points. Ses plis comptent quand même dans les plis de l'équipe.
Surplus : chaque fois qu'une équipe atteint dix surplus, elle perd 100 points. Le dernier chiffre d'un score indique les surplus accumulés.

FIN DE LA PARTIE
La partie se termine après la manche au cours de laquelle une équipe atteint 500 points ou plus, à condition que les deux scores soient différents ; sinon, le jeu continue. L'équipe qui a le plus de points gagne. L'écart d'une victoire entre dans vos meilleurs scores.

DIFFICULTÉ
Les joueurs de l'ordinateur annoncent et jouent selon des règles fixes. En Difficile, les adversaires protègent aussi l'annonce Nil de leur partenaire, comme votre partenaire le fait toujours pour vous. En Facile et en Normal, ils ne le font pas."""

RULES_ES = """SPADES

Cuatro jugadores juegan en dos parejas: tú (abajo) y tu compañero (arriba) contra los dos rivales de la izquierda y de la derecha. Cada jugador recibe trece cartas de una baraja de 52. El juego avanza en el sentido de las agujas del reloj: después de ti juega el jugador de la izquierda, luego tu compañero y luego el jugador de la derecha.

APUESTAS
Al comienzo de cada ronda, cada jugador apuesta el número de bazas que espera ganar, de 0 a 13. Una apuesta de 0 se llama Nil. Las apuestas de los dos compañeros se suman y forman el contrato de la pareja. El jugador que abre la ronda apuesta primero y sale en la primera baza; este turno pasa al siguiente jugador en cada ronda, empezando por ti. Elige tu apuesta con las flechas y confírmala; una apuesta Nil pide una segunda confirmación.

EL JUEGO
El jugador que sale puede jugar cualquier carta, pero no puede salir con picas hasta que se haya jugado una pica en la ronda, salvo que solo tenga picas. Los demás jugadores deben seguir el palo de salida si pueden; quien no puede, juega cualquier carta, también una pica. Las picas son siempre triunfo: la pica más alta gana la baza; si no se jugó ninguna pica, gana la carta más alta del palo de salida. El as es la carta más alta. El ganador de una baza sale en la siguiente. Toca una carta para jugarla; las cartas que no puedes jugar aparecen en gris. El botón del pergamino muestra las bazas ya jugadas en la ronda.

PUNTUACIÓN
Una pareja que gana al menos tantas bazas como su contrato suma 10 puntos por cada baza apostada, más 1 punto por cada baza de más (un sobrante). Una pareja que gana menos bazas pierde 10 puntos por cada baza apostada.
Nil: un jugador que apuesta Nil y no gana ninguna baza suma 100 puntos para su pareja; si gana alguna baza, la pareja pierde 100 puntos. Sus bazas cuentan igualmente para la pareja.
Sobrantes: cada vez que una pareja completa diez sobrantes, pierde 100 puntos. La última cifra de una puntuación indica los sobrantes acumulados.

FIN DE LA PARTIDA
La partida termina tras la ronda en la que una pareja llega a 500 puntos o más, siempre que las dos puntuaciones sean distintas; si no, el juego continúa. Gana la pareja con más puntos. La diferencia de una victoria entra en tus mejores resultados.

DIFICULTAD
Los jugadores del ordenador apuestan y juegan con reglas fijas. En Difícil, los rivales también protegen la apuesta Nil de su compañero, como tu compañero siempre hace contigo. En Fácil y Normal no lo hacen."""

RULES_DE = """SPADES

Vier Spieler spielen in zwei Teams: du (unten) und dein Partner (oben) gegen die beiden Gegner links und rechts. Jeder Spieler erhält dreizehn Karten aus einem Spiel mit 52 Karten. Gespielt wird im Uhrzeigersinn: nach dir kommt der Spieler links, dann dein Partner, dann der Spieler rechts.

GEBOTE
Zu Beginn jeder Runde bietet jeder Spieler die Zahl der Stiche, die er zu gewinnen erwartet, von 0 bis 13. Ein Gebot von 0 heißt Nil. Die Gebote der beiden Partner werden zum Kontrakt des Teams zusammengezählt. Wer die Runde eröffnet, bietet zuerst und spielt zum ersten Stich aus; diese Rolle wandert jede Runde einen Platz weiter und beginnt bei dir. Wähle dein Gebot mit den Pfeilen und bestätige es; ein Nil-Gebot musst du noch einmal bestätigen.

DAS SPIEL
Wer ausspielt, darf jede Karte spielen, aber Pik erst ausspielen, wenn in der Runde schon ein Pik gespielt wurde, es sei denn, er hat nur noch Pik. Die anderen Spieler müssen die ausgespielte Farbe bedienen, wenn sie können; wer nicht kann, darf jede Karte spielen, auch ein Pik. Pik ist immer Trumpf: das höchste Pik gewinnt den Stich; wurde kein Pik gespielt, gewinnt die höchste Karte der ausgespielten Farbe. Das Ass ist die höchste Karte. Wer einen Stich gewinnt, spielt zum nächsten aus. Tippe auf eine Karte, um sie zu spielen; Karten, die du nicht spielen darfst, sind grau. Die Schriftrolle zeigt die schon gespielten Stiche der Runde.

WERTUNG
Ein Team, das mindestens so viele Stiche macht wie sein Kontrakt, erhält 10 Punkte pro gebotenem Stich und 1 Punkt für jeden Stich darüber (einen Überstich). Ein Team, das weniger Stiche macht, verliert 10 Punkte pro gebotenem Stich.
Nil: Wer Nil bietet und keinen Stich macht, bringt seinem Team 100 Punkte; macht er einen Stich, verliert das Team 100 Punkte. Seine Stiche zählen trotzdem zu den Stichen des Teams.
Überstiche: Jedes Mal, wenn ein Team zehn Überstiche voll hat, verliert es 100 Punkte. Die letzte Ziffer eines Punktestands zeigt die bisher gesammelten Überstiche.

SPIELENDE
Das Spiel endet nach der Runde, in der ein Team 500 Punkte oder mehr erreicht, sofern die beiden Punktestände verschieden sind; sonst geht das Spiel weiter. Das Team mit mehr Punkten gewinnt. Der Vorsprung eines Siegs kommt in deine besten Ergebnisse.

SCHWIERIGKEIT
Die Computerspieler bieten und spielen nach festen Regeln. Auf Schwer schützen auch die Gegner das Nil-Gebot ihres Partners, so wie dein Partner es immer für dich tut. Auf Leicht und Normal tun sie das nicht."""

ONLINE_RULES = {
    "en": """Online games are played by two people on two devices. Each of you sits at the bottom of your own table with a computer partner in the top seat; your opponent and the opponent's partner sit on the left and on the right.

The rules are those of a single game. Every move has a time limit of %d seconds: when the time runs out, the computer bids or plays for you.

A win raises your rating, by more against a stronger opponent; a loss may lower it. The best players of each tournament appear on the leaderboard and earn rewards.""",
    "fr": """Les parties en ligne se jouent à deux personnes sur deux appareils. Chacun de vous est assis en bas de sa propre table, avec un partenaire de l'ordinateur en haut ; votre adversaire et son partenaire sont à gauche et à droite.

Les règles sont celles d'une partie solo. Chaque coup est limité à %d secondes : quand le temps est écoulé, l'ordinateur annonce ou joue à votre place.

Une victoire augmente votre cote, d'autant plus que l'adversaire est fort ; une défaite peut la faire baisser. Les meilleurs joueurs de chaque tournoi figurent au classement et reçoivent des récompenses.""",
    "es": """Las partidas en línea las juegan dos personas en dos dispositivos. Cada uno se sienta abajo en su propia mesa, con un compañero del ordenador arriba; tu rival y su compañero se sientan a la izquierda y a la derecha.

Las reglas son las de una partida individual. Cada jugada tiene un límite de %d segundos: cuando se acaba el tiempo, el ordenador apuesta o juega por ti.

Una victoria sube tu puntuación, más cuanto más fuerte sea el rival; una derrota puede bajarla. Los mejores jugadores de cada torneo aparecen en la clasificación y reciben recompensas.""",
    "de": """Online-Spiele spielen zwei Personen auf zwei Geräten. Jeder von euch sitzt unten am eigenen Tisch, mit einem Computerpartner oben; dein Gegner und dessen Partner sitzen links und rechts.

Es gelten die Regeln eines Einzelspiels. Jeder Zug hat ein Zeitlimit von %d Sekunden: Läuft die Zeit ab, bietet oder spielt der Computer für dich.

Ein Sieg erhöht deine Wertung, gegen einen stärkeren Gegner um mehr; eine Niederlage kann sie senken. Die besten Spieler jedes Turniers stehen in der Rangliste und erhalten Belohnungen.""",
}

TEXTS = {
    "en": {
        3: """Welcome to Spades!

Before you play, please read our privacy policy. It explains which data the game and its advertising and analytics partners use, such as device identifiers and usage statistics, and how you can change your choices.

By tapping Accept you agree to the privacy policy and the terms of use.""",
        4: "Privacy policy",
        5: "Accept",
        6: "Exit",
        7: "Back",
        8: "New game",
        9: "Instructions",
        10: "Best results",
        11: "Options",
        12: "Rate now",
        13: "Rate the game",
        14: "Resume game",
        15: "Rules",
        16: "About",
        17: "Sound",
        18: "Difficulty",
        19: "On",
        20: "Off",
        21: "Easy",
        22: "Normal",
        23: "Hard",
        24: RULES_EN,
        25: "Spades, the classic partnership card game",
        26: "Version %s",
        27: "Copyright © %d",
        28: "Four players, two sides, thirteen tricks a round.",
        29: "This game uses the following fonts:",
        30: "Menu",
        31: "Yes",
        32: "No",
        33: "A game is in progress. Start a new game? The current game will be lost.",
        34: "OK",
        35: "J",
        36: "Q",
        37: "K",
        38: "A",
        39: "You",
        40: "Anna",
        41: "Max",
        42: "Leo",
        43: "Bid",
        44: "Tricks",
        45: "Contract",
        46: "Nil",
        47: "Bags",
        49: "Bag penalty",
        50: "Round",
        51: "Previous",
        52: "Total",
        53: "Your bid",
        54: "Nil",
        55: """Bid Nil?
You must not take a single trick: +100 if you succeed, -100 if you fail.""",
        56: "WE",
        57: "THEM",
        58: "Continue",
        59: "Game over",
        60: "We",
        61: "They",
        62: "Difference",
        63: "Thank you for playing!",
        64: "Do you enjoy the game?",
        65: "Please rate it and tell us what you think. It only takes a moment!",
        66: "Never",
        67: "Later",
        69: "Your privacy matters to us.",
        72: """%s, licence %s:
%s""",
        73: "Language: English",
        80: "Loading...",
        84: "Play online",
        85: """Leave the online game?
The match will end.""",
        88: """Looking for an opponent...
Please wait.""",
        89: """No internet connection.
Please check your network and try again.""",
        91: "Rating",
        98: "The online game is over.",
        99: "Delete account",
        100: """Delete your online account?
Your name, rating and tournament results will be removed for good. This cannot be undone.""",
        103: "Rating gain:",
        104: "Online game",
        105: "Leaderboard",
        106: ONLINE_RULES["en"],
        107: "Time",
        109: "Reward",
        110: "The tournament is over! The best players:",
        111: "Congratulations! Your reward: %d",
        113: """We and our partners use data such as device identifiers to show personalised adverts and to measure how they perform. These adverts keep the game free.

Tap Continue to review your choices. You can change them at any time.""",
        114: "Statistics",
        115: "Games played",
        116: "Games won",
        117: "Games lost",
        118: "Win share",
        119: "%d%",
        120: "Rounds played",
        121: "Hands played",
        122: "Our contracts made",
        123: "Our contracts set",
        124: "Your Nil bids",
        125: "Your Nil bids made",
        126: "Bags taken",
        127: "Ten-bag penalties",
        128: "Best round",
        129: "Worst round",
        130: "Longest winning streak",
        131: "Reset",
        132: "Reset the statistics? Games won and lost and every count on this page go back to zero, except the games, rounds and hands played. This cannot be undone.",
    },
    "fr": {
        3: """Bienvenue dans Spades !

Avant de jouer, veuillez lire notre politique de confidentialité. Elle explique quelles données le jeu et ses partenaires de publicité et de statistiques utilisent, comme les identifiants de l'appareil et les statistiques d'utilisation, et comment modifier vos choix.

En touchant Accepter, vous acceptez la politique de confidentialité et les conditions d'utilisation.""",
        4: "Confidentialité",
        5: "Accepter",
        6: "Quitter",
        7: "Retour",
        8: "Nouvelle partie",
        9: "Instructions",
        10: "Meilleurs scores",
        11: "Options",
        12: "Noter",
        13: "Noter le jeu",
        14: "Reprendre la partie",
        15: "Règles",
        16: "À propos",
        17: "Son",
        18: "Difficulté",
        19: "Activé",
        20: "Désactivé",
        21: "Facile",
        22: "Normal",
        23: "Difficile",
        24: RULES_FR,
        25: "Spades, le jeu de cartes classique en équipes",
        26: "Version %s",
        27: "Copyright © %d",
        28: "Quatre joueurs, deux équipes, treize plis par manche.",
        29: "Ce jeu utilise les polices suivantes :",
        30: "Menu",
        31: "Oui",
        32: "Non",
        33: "Une partie est en cours. Commencer une nouvelle partie ? La partie en cours sera perdue.",
        34: "OK",
        35: "V",
        36: "D",
        37: "R",
        38: "A",
        39: "Vous",
        40: "Léa",
        41: "Hugo",
        42: "Paul",
        43: "Annonce",
        44: "Plis",
        45: "Contrat",
        46: "Nil",
        47: "Surplus",
        49: "Pénalité",
        50: "Manche",
        51: "Avant",
        52: "Total",
        53: "Votre annonce",
        54: "Nil",
        55: """Annoncer Nil ?
Vous ne devez remporter aucun pli : +100 si vous réussissez, -100 sinon.""",
        56: "NOUS",
        57: "EUX",
        58: "Continuer",
        59: "Partie terminée",
        60: "Nous",
        61: "Eux",
        62: "Écart",
        63: "Merci d'avoir joué !",
        64: "Vous aimez le jeu ?",
        65: "Donnez-lui une note et dites-nous ce que vous en pensez. Cela ne prend qu'un instant !",
        66: "Jamais",
        67: "Plus tard",
        69: "Votre vie privée compte pour nous.",
        72: """%s, licence %s :
%s""",
        73: "Langue : Français",
        80: "Chargement...",
        84: "Jouer en ligne",
        85: """Quitter la partie en ligne ?
Le match prendra fin.""",
        88: """Recherche d'un adversaire...
Veuillez patienter.""",
        89: """Pas de connexion Internet.
Vérifiez votre réseau et réessayez.""",
        91: "Cote",
        98: "La partie en ligne est terminée.",
        99: "Supprimer le compte",
        100: """Supprimer votre compte en ligne ?
Votre nom, votre cote et vos résultats de tournoi seront définitivement effacés. Cette action est irréversible.""",
        103: "Cote gagnée :",
        104: "Partie en ligne",
        105: "Classement",
        106: ONLINE_RULES["fr"],
        107: "Temps",
        109: "Récompense",
        110: "Le tournoi est terminé ! Les meilleurs joueurs :",
        111: "Félicitations ! Votre récompense : %d",
        113: """Nos partenaires et nous utilisons des données comme les identifiants de l'appareil pour afficher des publicités personnalisées et mesurer leurs performances. Ces publicités permettent au jeu de rester gratuit.

Touchez Continuer pour vérifier vos choix. Vous pouvez les modifier à tout moment.""",
        114: "Statistiques",
        115: "Parties jouées",
        116: "Parties gagnées",
        117: "Parties perdues",
        118: "Taux de victoire",
        119: "%d %",
        120: "Manches jouées",
        121: "Donnes jouées",
        122: "Nos contrats réussis",
        123: "Nos contrats chutés",
        124: "Vos annonces Nil",
        125: "Vos Nil réussis",
        126: "Plis en surplus",
        127: "Pénalités de surplus",
        128: "Meilleure manche",
        129: "Pire manche",
        130: "Plus longue série de victoires",
        131: "Réinitialiser",
        132: "Réinitialiser les statistiques ? Les parties gagnées et perdues et tous les compteurs de cette page reviennent à zéro, sauf les parties, manches et donnes jouées. Cette action est irréversible.",
    },
    "es": {
        3: """¡Bienvenido a Spades!

Antes de jugar, lee nuestra política de privacidad. En ella se explica qué datos usan el juego y sus socios de publicidad y estadísticas, como los identificadores del dispositivo y las estadísticas de uso, y cómo puedes cambiar tus opciones.

Al tocar Aceptar, aceptas la política de privacidad y las condiciones de uso.""",
        4: "Privacidad",
        5: "Aceptar",
        6: "Salir",
        7: "Atrás",
        8: "Nueva partida",
        9: "Instrucciones",
        10: "Mejores resultados",
        11: "Opciones",
        12: "Valorar",
        13: "Valorar el juego",
        14: "Continuar partida",
        15: "Reglas",
        16: "Acerca de",
        17: "Sonido",
        18: "Dificultad",
        19: "Activado",
        20: "Desactivado",
        21: "Fácil",
        22: "Normal",
        23: "Difícil",
        24: RULES_ES,
        25: "Spades, el clásico juego de cartas por parejas",
        26: "Versión %s",
        27: "Copyright © %d",
        28: "Cuatro jugadores, dos parejas, trece bazas por ronda.",
        29: "Este juego usa las siguientes fuentes:",
        30: "Menú",
        31: "Sí",
        32: "No",
        33: "Hay una partida en curso. ¿Empezar una nueva? Se perderá la partida actual.",
        34: "OK",
        35: "J",
        36: "Q",
        37: "K",
        38: "A",
        39: "Tú",
        40: "Lucía",
        41: "Pablo",
        42: "Diego",
        43: "Apuesta",
        44: "Bazas",
        45: "Contrato",
        46: "Nil",
        47: "Sobrantes",
        49: "Penalización",
        50: "Ronda",
        51: "Anterior",
        52: "Total",
        53: "Tu apuesta",
        54: "Nil",
        55: """¿Apostar Nil?
No debes ganar ninguna baza: +100 si lo consigues, -100 si fallas.""",
        56: "NOS",
        57: "ELLOS",
        58: "Continuar",
        59: "Fin de la partida",
        60: "Nosotros",
        61: "Ellos",
        62: "Diferencia",
        63: "¡Gracias por jugar!",
        64: "¿Te gusta el juego?",
        65: "Valóralo y cuéntanos qué te parece. ¡Solo lleva un momento!",
        66: "Nunca",
        67: "Más tarde",
        69: "Tu privacidad nos importa.",
        72: """%s, licencia %s:
%s""",
        73: "Idioma: Español",
        80: "Cargando...",
        84: "Jugar en línea",
        85: """¿Salir de la partida en línea?
El encuentro terminará.""",
        88: """Buscando un rival...
Espera, por favor.""",
        89: """Sin conexión a Internet.
Comprueba tu red e inténtalo de nuevo.""",
        91: "Puntuación",
        98: "La partida en línea ha terminado.",
        99: "Eliminar cuenta",
        100: """¿Eliminar tu cuenta en línea?
Tu nombre, tu puntuación y tus resultados de torneos se borrarán para siempre. No se puede deshacer.""",
        103: "Puntos ganados:",
        104: "Partida en línea",
        105: "Clasificación",
        106: ONLINE_RULES["es"],
        107: "Tiempo",
        109: "Recompensa",
        110: "¡El torneo ha terminado! Los mejores jugadores:",
        111: "¡Enhorabuena! Tu recompensa: %d",
        113: """Nosotros y nuestros socios usamos datos como los identificadores del dispositivo para mostrar anuncios personalizados y medir su rendimiento. Estos anuncios mantienen el juego gratis.

Toca Continuar para revisar tus opciones. Puedes cambiarlas en cualquier momento.""",
        114: "Estadísticas",
        115: "Partidas jugadas",
        116: "Partidas ganadas",
        117: "Partidas perdidas",
        118: "Porcentaje de victorias",
        119: "%d %",
        120: "Rondas jugadas",
        121: "Manos jugadas",
        122: "Nuestros contratos cumplidos",
        123: "Nuestros contratos fallados",
        124: "Tus apuestas Nil",
        125: "Tus Nil cumplidos",
        126: "Bazas sobrantes",
        127: "Penalizaciones por sobrantes",
        128: "Mejor ronda",
        129: "Peor ronda",
        130: "Racha de victorias más larga",
        131: "Restablecer",
        132: "¿Restablecer las estadísticas? Las partidas ganadas y perdidas y todos los contadores de esta página vuelven a cero, salvo las partidas, rondas y manos jugadas. No se puede deshacer.",
    },
    "de": {
        3: """Willkommen bei Spades!

Bitte lies vor dem Spielen unsere Datenschutzerklärung. Sie erklärt, welche Daten das Spiel und seine Werbe- und Statistikpartner nutzen, etwa Gerätekennungen und Nutzungsstatistiken, und wie du deine Auswahl ändern kannst.

Mit Tippen auf Akzeptieren stimmst du der Datenschutzerklärung und den Nutzungsbedingungen zu.""",
        4: "Datenschutz",
        5: "Akzeptieren",
        6: "Beenden",
        7: "Zurück",
        8: "Neues Spiel",
        9: "Anleitung",
        10: "Beste Ergebnisse",
        11: "Optionen",
        12: "Jetzt bewerten",
        13: "Spiel bewerten",
        14: "Spiel fortsetzen",
        15: "Regeln",
        16: "Über",
        17: "Ton",
        18: "Schwierigkeit",
        19: "An",
        20: "Aus",
        21: "Leicht",
        22: "Normal",
        23: "Schwer",
        24: RULES_DE,
        25: "Spades, das klassische Kartenspiel für zwei Teams",
        26: "Version %s",
        27: "Copyright © %d",
        28: "Vier Spieler, zwei Teams, dreizehn Stiche pro Runde.",
        29: "Dieses Spiel verwendet folgende Schriften:",
        30: "Menü",
        31: "Ja",
        32: "Nein",
        33: "Es läuft ein Spiel. Neues Spiel beginnen? Das laufende Spiel geht verloren.",
        34: "OK",
        35: "B",
        36: "D",
        37: "K",
        38: "A",
        39: "Du",
        40: "Anna",
        41: "Max",
        42: "Felix",
        43: "Gebot",
        44: "Stiche",
        45: "Kontrakt",
        46: "Nil",
        47: "Überstiche",
        49: "Strafe",
        50: "Runde",
        51: "Vorher",
        52: "Gesamt",
        53: "Dein Gebot",
        54: "Nil",
        55: """Nil ansagen?
Du darfst keinen einzigen Stich machen: +100, wenn es gelingt, -100, wenn nicht.""",
        56: "WIR",
        57: "SIE",
        58: "Weiter",
        59: "Spielende",
        60: "Wir",
        61: "Sie",
        62: "Differenz",
        63: "Danke fürs Spielen!",
        64: "Gefällt dir das Spiel?",
        65: "Bitte bewerte es und sag uns deine Meinung. Es dauert nur einen Moment!",
        66: "Nie",
        67: "Später",
        69: "Deine Privatsphäre ist uns wichtig.",
        72: """%s, Lizenz %s:
%s""",
        73: "Sprache: Deutsch",
        80: "Wird geladen...",
        84: "Online spielen",
        85: """Online-Spiel verlassen?
Das Match wird beendet.""",
        88: """Suche nach einem Gegner...
Bitte warten.""",
        89: """Keine Internetverbindung.
Bitte prüfe dein Netzwerk und versuche es erneut.""",
        91: "Wertung",
        98: "Das Online-Spiel ist beendet.",
        99: "Konto löschen",
        100: """Dein Online-Konto löschen?
Dein Name, deine Wertung und deine Turnierergebnisse werden endgültig entfernt. Das kann nicht rückgängig gemacht werden.""",
        103: "Wertungsgewinn:",
        104: "Online-Spiel",
        105: "Rangliste",
        106: ONLINE_RULES["de"],
        107: "Zeit",
        109: "Belohnung",
        110: "Das Turnier ist vorbei! Die besten Spieler:",
        111: "Glückwunsch! Deine Belohnung: %d",
        113: """Wir und unsere Partner nutzen Daten wie Gerätekennungen, um personalisierte Werbung zu zeigen und ihre Wirkung zu messen. Die Werbung hält das Spiel kostenlos.

Tippe auf Weiter, um deine Auswahl zu prüfen. Du kannst sie jederzeit ändern.""",
        114: "Statistik",
        115: "Gespielte Spiele",
        116: "Gewonnene Spiele",
        117: "Verlorene Spiele",
        118: "Siegquote",
        119: "%d %",
        120: "Gespielte Runden",
        121: "Gespielte Blätter",
        122: "Unsere erfüllten Kontrakte",
        123: "Unsere verfehlten Kontrakte",
        124: "Deine Nil-Ansagen",
        125: "Deine erfüllten Nil",
        126: "Überstiche",
        127: "Überstich-Strafen",
        128: "Beste Runde",
        129: "Schlechteste Runde",
        130: "Längste Siegesserie",
        131: "Zurücksetzen",
        132: "Statistik zurücksetzen? Gewonnene und verlorene Spiele und alle Werte dieser Seite gehen auf null, außer den gespielten Spielen, Runden und Blättern. Das kann nicht rückgängig gemacht werden.",
    },
}


# The table's help, beside the fixed ids: the hint, the reasons of the computer players' bids and cards (one
# per rule, in the order the rules declare them), and what the table says when it kept no reason.
HELP_IDS = {
    133: ("TEXT_HINT", "table: the hint button"),
    134: ("TEXT_WHY", "trick history: the button that shows the reasons of the computer cards"),
    135: ("TEXT_HINT_BID", "bid panel: the heading of the suggested bid, followed by the bid"),
    136: ("TEXT_NO_REASON", "table: a computer card or bid from before the game was continued"),
    137: ("TEXT_REASON_BID_NIL", "reason of a bid: every suit safe for a Nil"),
    138: ("TEXT_REASON_BID_POINTS", "reason of a bid: the point count"),
    139: ("TEXT_REASON_BID_MINIMUM", "reason of a bid: under 100 points, 1"),
    140: ("TEXT_REASON_BID_PARTNER_CAP", "reason of a bid: cut to fit with the partner's"),
    141: ("TEXT_REASON_BID_TABLE_CUT", "reason of a bid: one less for the table's bids"),
    142: ("TEXT_REASON_FORCED", "reason of a card: the only legal card"),
    143: ("TEXT_REASON_NO_REAL_CARD", "reason of a card: no legal card is real"),
    144: ("TEXT_REASON_STRONG_LEAD", "reason of a card: strong lead"),
    145: ("TEXT_REASON_LEAD_PARTNER_VOID", "reason of a card: lead a suit the partner can trump"),
    146: ("TEXT_REASON_LEAD_UNDER_NIL", "reason of a card: lead a suit the partner's Nil lacks"),
    147: ("TEXT_REASON_LEAD_COVER_NIL", "reason of a card: lead high over the partner's Nil"),
    148: ("TEXT_REASON_LEAD_SHORT_SUIT", "reason of a card: lead the shortest suit"),
    149: ("TEXT_REASON_COVER_NIL_TRUMP", "reason of a card: trump to cover the partner's Nil"),
    150: ("TEXT_REASON_COVER_NIL_OVERTAKE", "reason of a card: overtake to cover the partner's Nil"),
    151: ("TEXT_REASON_COVER_NIL_HIGHEST", "reason of a card: the highest winner before the Nil partner plays"),
    152: ("TEXT_REASON_COVER_NIL_LOWEST", "reason of a card: nothing beats, the lowest"),
    153: ("TEXT_REASON_COVER_NIL_ABOVE", "reason of a card: the first card above the winning card"),
    154: ("TEXT_REASON_NIL_STAY_UNDER", "reason of a card: own Nil, stay under"),
    155: ("TEXT_REASON_NIL_LOWEST_OVER", "reason of a card: own Nil, every card wins, the lowest"),
    156: ("TEXT_REASON_NIL_THROW_HIGH", "reason of a card: own Nil, throw the highest side card"),
    157: ("TEXT_REASON_TRUMP_LOWEST", "reason of a card: the lowest winning spade"),
    158: ("TEXT_REASON_TRUMP_HIGHEST", "reason of a card: the highest spade"),
    159: ("TEXT_REASON_SURE_WINNER", "reason of a card: a sure winner"),
    160: ("TEXT_REASON_WIN_HIGHEST", "reason of a card: win with the highest card"),
    161: ("TEXT_REASON_CHEAPEST_WINNER", "reason of a card: the cheapest winning card"),
    162: ("TEXT_REASON_PARTNER_WINNING", "reason of a card: low, the partner wins"),
    163: ("TEXT_REASON_CANNOT_WIN", "reason of a card: low, nothing wins"),
    164: ("TEXT_REASON_VOID_NO_TRUMP", "reason of a card: low, void and no spade"),
    165: ("TEXT_REASON_LEAVE_TO_NIL", "reason of a card: low, leave it to the opponent's Nil"),
    166: ("TEXT_REASON_DISCARD_VALUE", "reason of a card: the highest discard value"),
    167: ("TEXT_REASON_DISCARD_LOWEST", "reason of a card: nothing stays under, the lowest"),
    168: ("TEXT_REASON_EXPERT_CARD", "reason of a card: the expert's search over sampled deals"),
    169: ("TEXT_REASON_EXPERT_BID", "reason of a bid: the expert's search over sampled deals"),
}
IDS.update(HELP_IDS)

HELP_TEXTS = {
    "en": {
        133: "Hint",
        134: "Why?",
        135: "Suggested bid:",
        136: "No reason kept: played before the game was continued.",
        137: "Nil: every suit safe.",
        138: "Bid: the point count of the hand.",
        139: "Bid: under 100 points, the lowest bid of 1.",
        140: "Bid: cut so that it and the partner's bid fit in 13 tricks.",
        141: "Bid: the point count less 1, since the table's bids would pass 13.",
        142: "The only legal card.",
        143: "No legal card is a real card: the first card of the hand.",
        144: "Strong lead: the sure winner the others can follow most often.",
        145: "Safe lead: the lowest card of a suit the partner can trump.",
        146: "Safe lead: the lowest card of a suit the partner's Nil lacks.",
        147: "Cover partner's Nil: lead the highest card.",
        148: "Safe lead: the lowest card of the shortest suit.",
        149: "Cover partner's Nil: trump with the lowest spade.",
        150: "Cover partner's Nil: the lowest card that takes the trick.",
        151: "Cover partner's Nil: the highest card that takes the trick, before the partner plays.",
        152: "Cover partner's Nil: no card of the suit beats, so its lowest.",
        153: "Cover partner's Nil: the first card ranked above the winning card.",
        154: "Protect own Nil: the highest card that stays under the winning card.",
        155: "Protect own Nil: every card of the suit wins, so the lowest.",
        156: "Protect own Nil: throw the highest side-suit card.",
        157: "Trump with the lowest spade that wins.",
        158: "Trump with the highest spade.",
        159: "The highest card: a sure winner in its suit.",
        160: "Take the trick with the highest card.",
        161: "Cheapest winning card.",
        162: "Low play: the partner is winning the trick.",
        163: "Low play: no card can take the trick.",
        164: "Low play: void in the led suit and no spade to trump.",
        165: "Low play: leave the trick to the opponent's Nil.",
        166: "Discard: the highest discard value.",
        167: "Discard: no card stays under the winning card, so the lowest.",
        168: "Expert search: the fixed rules' card, unless another scores clearly better over sampled deals.",
        169: "Expert search: of the fixed rules' bid, one less and Nil, the best mean score over sampled deals.",
    },
    "fr": {
        133: "Conseil",
        134: "Pourquoi ?",
        135: "Annonce conseillée :",
        136: "Aucune raison gardée : joué avant la reprise de la partie.",
        137: "Nil : chaque couleur est sûre.",
        138: "Annonce : le total de points de la main.",
        139: "Annonce : moins de 100 points, l'annonce minimale de 1.",
        140: "Annonce : réduite pour tenir en 13 plis avec celle du partenaire.",
        141: "Annonce : le total de points moins 1, car les annonces de la table dépasseraient 13.",
        142: "La seule carte permise.",
        143: "Aucune carte permise n'est une vraie carte : la première carte de la main.",
        144: "Entame forte : la carte maîtresse que les autres peuvent suivre le plus souvent.",
        145: "Entame sûre : la plus basse carte d'une couleur que le partenaire peut couper.",
        146: "Entame sûre : la plus basse carte d'une couleur absente du Nil du partenaire.",
        147: "Protéger le Nil du partenaire : entamer la plus haute carte.",
        148: "Entame sûre : la plus basse carte de la couleur la plus courte.",
        149: "Protéger le Nil du partenaire : couper avec le plus petit pique.",
        150: "Protéger le Nil du partenaire : la plus basse carte qui prend le pli.",
        151: "Protéger le Nil du partenaire : la plus haute carte qui prend le pli, avant que le partenaire joue.",
        152: "Protéger le Nil du partenaire : aucune carte de la couleur ne gagne, donc la plus basse.",
        153: "Protéger le Nil du partenaire : la première carte au-dessus de la carte gagnante.",
        154: "Garder son Nil : la plus haute carte qui reste sous la carte gagnante.",
        155: "Garder son Nil : chaque carte de la couleur gagne, donc la plus basse.",
        156: "Garder son Nil : défausser la plus haute carte hors atout.",
        157: "Couper avec le plus petit pique qui gagne.",
        158: "Couper avec le plus haut pique.",
        159: "La plus haute carte : maîtresse dans sa couleur.",
        160: "Prendre le pli avec la plus haute carte.",
        161: "La carte gagnante la moins chère.",
        162: "Jeu bas : le partenaire remporte le pli.",
        163: "Jeu bas : aucune carte ne peut prendre le pli.",
        164: "Jeu bas : plus de cartes dans la couleur demandée et pas de pique pour couper.",
        165: "Jeu bas : laisser le pli au Nil de l'adversaire.",
        166: "Défausse : la plus haute valeur de défausse.",
        167: "Défausse : aucune carte ne reste sous la carte gagnante, donc la plus basse.",
        168: "Recherche experte : la carte des règles fixes, sauf si une autre fait nettement mieux sur des donnes tirées au hasard.",
        169: "Recherche experte : entre l'annonce des règles fixes, une de moins et Nil, le meilleur score moyen sur des donnes tirées au hasard.",
    },
    "es": {
        133: "Pista",
        134: "¿Por qué?",
        135: "Apuesta sugerida:",
        136: "Sin motivo guardado: se jugó antes de reanudar la partida.",
        137: "Nil: todos los palos son seguros.",
        138: "Apuesta: el recuento de puntos de la mano.",
        139: "Apuesta: menos de 100 puntos, la apuesta mínima de 1.",
        140: "Apuesta: reducida para que quepa en 13 bazas con la del compañero.",
        141: "Apuesta: el recuento de puntos menos 1, porque las apuestas de la mesa pasarían de 13.",
        142: "La única carta permitida.",
        143: "Ninguna carta permitida es real: la primera carta de la mano.",
        144: "Salida fuerte: la ganadora segura que los demás pueden seguir más a menudo.",
        145: "Salida segura: la carta más baja de un palo que el compañero puede fallar.",
        146: "Salida segura: la carta más baja de un palo que le falta al Nil del compañero.",
        147: "Cubrir el Nil del compañero: salir con la carta más alta.",
        148: "Salida segura: la carta más baja del palo más corto.",
        149: "Cubrir el Nil del compañero: fallar con la pica más baja.",
        150: "Cubrir el Nil del compañero: la carta más baja que gana la baza.",
        151: "Cubrir el Nil del compañero: la carta más alta que gana la baza, antes de que juegue el compañero.",
        152: "Cubrir el Nil del compañero: ninguna carta del palo gana, así que la más baja.",
        153: "Cubrir el Nil del compañero: la primera carta por encima de la ganadora.",
        154: "Proteger el propio Nil: la carta más alta que queda por debajo de la ganadora.",
        155: "Proteger el propio Nil: todas las cartas del palo ganan, así que la más baja.",
        156: "Proteger el propio Nil: descartar la carta más alta que no sea pica.",
        157: "Fallar con la pica más baja que gana.",
        158: "Fallar con la pica más alta.",
        159: "La carta más alta: ganadora segura en su palo.",
        160: "Ganar la baza con la carta más alta.",
        161: "La carta ganadora más barata.",
        162: "Juego bajo: el compañero va ganando la baza.",
        163: "Juego bajo: ninguna carta puede ganar la baza.",
        164: "Juego bajo: sin cartas del palo de salida y sin picas para fallar.",
        165: "Juego bajo: dejar la baza al Nil del rival.",
        166: "Descarte: el mayor valor de descarte.",
        167: "Descarte: ninguna carta queda por debajo de la ganadora, así que la más baja.",
        168: "Búsqueda experta: la carta de las reglas fijas, salvo que otra puntúe claramente mejor en repartos de muestra.",
        169: "Búsqueda experta: entre la apuesta de las reglas fijas, una menos y Nil, la mejor puntuación media en repartos de muestra.",
    },
    "de": {
        133: "Tipp",
        134: "Warum?",
        135: "Vorgeschlagenes Gebot:",
        136: "Kein Grund gespeichert: vor dem Fortsetzen des Spiels gespielt.",
        137: "Nil: jede Farbe ist sicher.",
        138: "Gebot: die Punktzahl der Hand.",
        139: "Gebot: unter 100 Punkten das kleinste Gebot, 1.",
        140: "Gebot: gekürzt, damit es mit dem Gebot des Partners in 13 Stiche passt.",
        141: "Gebot: die Punktzahl minus 1, da die Gebote am Tisch sonst über 13 lägen.",
        142: "Die einzige erlaubte Karte.",
        143: "Keine erlaubte Karte ist eine echte Karte: die erste Karte der Hand.",
        144: "Starkes Ausspiel: der sichere Stich, dem die anderen am häufigsten folgen können.",
        145: "Sicheres Ausspiel: die niedrigste Karte einer Farbe, die der Partner stechen kann.",
        146: "Sicheres Ausspiel: die niedrigste Karte einer Farbe, die dem Nil des Partners fehlt.",
        147: "Nil des Partners decken: die höchste Karte ausspielen.",
        148: "Sicheres Ausspiel: die niedrigste Karte der kürzesten Farbe.",
        149: "Nil des Partners decken: mit dem niedrigsten Pik stechen.",
        150: "Nil des Partners decken: die niedrigste Karte, die den Stich nimmt.",
        151: "Nil des Partners decken: die höchste Karte, die den Stich nimmt, bevor der Partner spielt.",
        152: "Nil des Partners decken: keine Karte der Farbe sticht, also die niedrigste.",
        153: "Nil des Partners decken: die erste Karte über der Karte, die den Stich hält.",
        154: "Eigenes Nil schützen: die höchste Karte unter der Karte, die den Stich hält.",
        155: "Eigenes Nil schützen: jede Karte der Farbe sticht, also die niedrigste.",
        156: "Eigenes Nil schützen: die höchste Karte außer Pik abwerfen.",
        157: "Mit dem niedrigsten Pik stechen, das gewinnt.",
        158: "Mit dem höchsten Pik stechen.",
        159: "Die höchste Karte: ein sicherer Stich in ihrer Farbe.",
        160: "Den Stich mit der höchsten Karte nehmen.",
        161: "Die niedrigste Karte, die den Stich gewinnt.",
        162: "Niedrig spielen: der Partner gewinnt den Stich.",
        163: "Niedrig spielen: keine Karte kann den Stich nehmen.",
        164: "Niedrig spielen: frei in der ausgespielten Farbe und kein Pik zum Stechen.",
        165: "Niedrig spielen: den Stich dem Nil des Gegners überlassen.",
        166: "Abwerfen: der höchste Abwurfwert.",
        167: "Abwerfen: keine Karte bleibt unter der Karte, die den Stich hält, also die niedrigste.",
        168: "Expertensuche: die Karte der festen Regeln, außer eine andere schneidet über zufällige Verteilungen klar besser ab.",
        169: "Expertensuche: von der Ansage der festen Regeln, einer weniger und Nil, die mit dem besten mittleren Ergebnis über zufällige Verteilungen.",
    },
}
for _lang, _texts in HELP_TEXTS.items():
    TEXTS[_lang].update(_texts)

# The deal's commitment before the first bid, and what the last score sheet reveals.
IDS[171] = ("TEXT_DEAL_COMMITMENT", "table, before the first bid: the caption of the deal's SHA-256 commitment")
IDS[172] = ("TEXT_DEAL_SEED", "last score sheet of a game: the caption of the revealed seed")
IDS[173] = ("TEXT_DEAL_SECRET", "last score sheet of a game: the caption of the revealed secret (nonce)")
for _lang, _texts in (
    ("en", ("Deal fingerprint (SHA-256)", "Seed:", "Secret:")),
    ("fr", ("Empreinte de la donne (SHA-256)", "Graine :", "Secret :")),
    ("es", ("Huella del reparto (SHA-256)", "Semilla:", "Secreto:")),
    ("de", ("Fingerabdruck der Kartenverteilung (SHA-256)", "Startwert:", "Geheimwert:")),
):
    for _k, _text in enumerate(_texts):
        TEXTS[_lang][171 + _k] = _text

# The difficulty dialog's fourth level: the computer players that search.
IDS[170] = ("TEXT_DIFFICULTY_EXPERT", "difficulty dialog: the expert level")
for _lang, _text in (("en", "Expert"), ("fr", "Expert"), ("es", "Experto"), ("de", "Experte")):
    TEXTS[_lang][170] = _text

# The hint of an expert game: the search's expected score of the round for the suggested choice.
IDS[174] = ("TEXT_HINT_EXPECTED", "hint box of an expert game: the expected score of the round, %s the points")
for _lang, _text in (
    ("en", "Expected this round: %s points"),
    ("fr", "Score attendu sur cette manche : %s points"),
    ("es", "Puntuación esperada en esta mano: %s puntos"),
    ("de", "Erwartet in dieser Runde: %s Punkte"),
):
    TEXTS[_lang][174] = _text


def xml_escape(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def table(lang):
    texts = TEXTS[lang]
    bad = [i for i in texts if not 0 <= i < COUNT]
    if bad:
        raise SystemExit("%s: ids out of range: %s" % (lang, bad))
    out = []
    for i in range(COUNT):
        s = texts.get(i, NEUTRAL[lang])
        if "#" in s or "\\" in s:
            raise SystemExit("%s id %d: '#' and backslashes are reserved for the loader" % (lang, i))
        out.append(s.replace("\n", "\\n"))
    return out


def document(strings):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<plist version="1.0">', "<dict>", "    <key>Strings</key>",
             "    <array>"]
    lines += ["        <string>%s</string>" % xml_escape(s) for s in strings]
    lines += ["    </array>", "</dict>", "</plist>", ""]
    return "\n".join(lines)


def header():
    """The text of src/ui/TextId.h."""
    named = sorted(IDS)
    missing = sorted(set(TEXTS["en"]) - set(named))
    unused = sorted(set(named) - set(TEXTS["en"]))
    if missing or unused:
        raise SystemExit("IDS: ids with a text but no name: %s; names without a text: %s" % (missing, unused))
    names = [IDS[i][0] for i in named]
    if len(set(names)) != len(names):
        raise SystemExit("IDS: a name is given twice")
    lines = ["#pragma once",
             "// The ids of the localised texts, by role. Written by tools/assets/make_strings.py with the string",
             "// tables; change the names and roles there and run it again.",
             "",
             "enum TextId : int {",
             "  // No localised text: a label shows the text it was given.",
             "  TEXT_NONE = 0,"]
    for i in named:
        name, role = IDS[i]
        lines.append("  // %s" % (role[0].upper() + role[1:]) + ".")
        lines.append("  %s = %d," % (name, i))
    lines += ["  // The highest id a label may be built from.",
              "  TEXT_LAST = %d," % (COUNT - 1),
              "  // The number of texts in every table.",
              "  TEXT_COUNT = %d," % COUNT,
              "};",
              ""]
    for line in lines:
        if len(line) > 120:
            raise SystemExit("TextId.h: line longer than 120 characters: %s" % line)
    return "\n".join(lines)


def outputs(out_dir, header_path):
    """Every written file: its path and its text."""
    files = [(os.path.join(out_dir, "strings_%s.plist" % lang), document(table(lang))) for lang in LANGUAGES]
    files.append((header_path, header()))
    return files


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(ROOT, "assets"), help="directory for the tables")
    ap.add_argument("--header", default=HEADER, help="the header of the text ids")
    ap.add_argument("--check", action="store_true", help="write nothing; exit 1 when a file is not current")
    args = ap.parse_args()
    files = outputs(args.out, args.header)
    if args.check:
        stale = []
        for path, text in files:
            try:
                with open(path, encoding="utf-8", newline="") as f:
                    current = f.read() == text
            except OSError:
                current = False
            if not current:
                stale.append(path)
        for path in stale:
            print("not current, run tools/assets/make_strings.py: %s" % path)
        if stale:
            return 1
        print("strings: %d tables and the text ids are current" % len(LANGUAGES))
        return 0
    os.makedirs(args.out, exist_ok=True)
    for path, text in files:
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        print(path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
