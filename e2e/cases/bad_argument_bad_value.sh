# A value an option does not take is named with the values it does take.
expect_usage_error "ongeldige waarde 'blue' voor --colours (pc of terminal)" --colours=blue
