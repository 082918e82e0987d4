# An option the game does not know is named on stderr; the game does not start.
expect_usage_error "onbekende optie '--wrong'" --wrong
