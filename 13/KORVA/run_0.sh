#!/bin/sh
'/tmp/soramdesk_tests-XPazYM/models/KORVA/Korvamodel' '/tmp/soramdesk_tests-XPazYM/data/Projects/0/0/KORVA/0.krv'
