# The three instruction pages, paged with PgDn and PgUp, and Escape back to the menu.
start_game
wait_for_menu
send 2
wait_for_text_at 3 5 " INSTRUKTIES STIPPELVELD"
text_at_is 22 5 " [Esc] Hoofdmenu     [PgUp] Vorige pagina     [PgDn] Volgende pagina   " ||
  fail "key legend"
text_at_is 6 6 "Stippelveld is een spel, dat onder verschillende namen bekend is." || fail "page 1"
text_at_is 16 6 "zodat één veld volledig wordt ingesloten door vier lijnen, dan" || fail "page 1, é"
send NPage
wait_for_text_at 6 6 "In het begin zal het makkelijk zijn om een lijntje te trekken, maar"
text_at_is 13 6 "Eén van de spelers (of allebei) kan eventueel door de computer" || fail "page 2, É"
send NPage
wait_for_text_at 16 6 "Wij wensen U veel plezier met STIPPELVELD."
text_at_is 6 6 "Dichtgemaakte velden worden voorzien van een getal \`1' of \`2'," || fail "page 3"
send NPage  # beyond the last page: a beep, the page stays
send PPage
wait_for_text_at 6 6 "In het begin zal het makkelijk zijn om een lijntje te trekken, maar"
send PPage
wait_for_text_at 6 6 "Stippelveld is een spel, dat onder verschillende namen bekend is."
has_text "Wij wensen" && fail "a line of page 3 was left on page 1"
send Escape
wait_for_menu
send 9
expect_exit 0
